// Where FFmpeg can't be loaded (a damaged libavcodec comes first in the search path, see CMakeLists.txt), every
// entry point of the media code fails saying what is missing, rather than ending the program at its first call
// of FFmpeg; the program's own WAV files still read, without FFmpeg.
#include "media/AudioFileReader.h"
#include "media/CaptureSession.h"
#include "media/FrameMovieWriter.h"
#include "media/GifWriter.h"
#include "media/MediaLibraries.h"
#include "media/MoviePlayer.h"
#include "media/MovieReader.h"
#include "media/MovieRemux.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A 48 kHz 16-bit mono WAV of `frames` samples of a quarter of full scale.
QByteArray wav(quint32 frames)
{
    QByteArray bytes;
    const auto u32 = [&](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char *>(&le), 4);
    };
    const auto u16 = [&](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char *>(&le), 2);
    };
    bytes.append("RIFF");
    u32(36 + frames * 2);
    bytes.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(48000);
    u32(96000);
    u16(2);
    u16(16);
    bytes.append("data");
    u32(frames * 2);
    for (quint32 i = 0; i < frames; ++i)
        u16(quint16(qint16(i % 2 ? 8192 : -8192)));
    return bytes;
}

} // namespace

TEST(MediaLibraries, WhereTheyCantBeLoadedEveryEntryPointSaysWhatIsMissing)
{
    const Expected<void> loaded = MediaLibraries::load();
    ASSERT_FALSE(loaded) << "the damaged library was not found first; is LD_LIBRARY_PATH set?";
    const QString missing = loaded.error().message;
    EXPECT_THAT(missing.toStdString(), testing::HasSubstr("libavcodec.so.59"));
    EXPECT_FALSE(MediaLibraries::isLoaded());

    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("movie.mov"));
    const auto saysMissing = [&](const std::optional<Error> &error) {
        return error && error->message == missing;
    };

    RecordingSession::Options options;
    options.area = QRectF(0, 0, 64, 64);
    options.moviePath = movie;
    const auto session = CaptureSession::create(options);
    EXPECT_TRUE(!session && saysMissing(session.error()));

    MoviePlayer player(movie);
    EXPECT_FALSE(player.isValid());
    EXPECT_EQ(player.failure(), missing);
    EXPECT_FALSE(MovieReader::open(movie));
    EXPECT_EQ(MovieReader::check(movie, 1), MovieReader::Readability::Undecided) << "nothing can be told of it";

    FrameMovieWriter::Settings settings;
    settings.path = dir.filePath(QStringLiteral("zoomed.mp4"));
    settings.size = QSize(64, 64);
    const auto writer = FrameMovieWriter::open(settings);
    EXPECT_TRUE(!writer && saysMissing(writer.error()));
    const auto gif = GifWriter::open(dir.filePath(QStringLiteral("clip.gif")), QSize(64, 64));
    EXPECT_TRUE(!gif && saysMissing(gif.error()));
    std::atomic<bool> cancelled {false};
    std::atomic<double> progress {0};
    const Expected<void> remuxed
        = MovieRemux::remux(movie, dir.filePath(QStringLiteral("copy.mp4")), "mp4", cancelled, progress);
    EXPECT_TRUE(!remuxed && saysMissing(remuxed.error()));

    // A sound file of another kind needs FFmpeg; the program's own WAVs don't.
    const QString other = dir.filePath(QStringLiteral("tick.aiff"));
    const QString own = dir.filePath(QStringLiteral("press.wav"));
    for (const QString &path : {other, own}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path == own ? wav(4800) : QByteArray("FORM"));
    }
    const Expected<std::vector<float>> imported = AudioFileReader::readMono(other, 10);
    EXPECT_TRUE(!imported && saysMissing(imported.error()));
    const Expected<std::vector<float>> stored = AudioFileReader::readMono(own, 10);
    ASSERT_TRUE(stored) << stored.error().message.toStdString();
    EXPECT_EQ(stored->size(), 4800u);
    EXPECT_FLOAT_EQ(stored->at(1), 0.25f);
}
