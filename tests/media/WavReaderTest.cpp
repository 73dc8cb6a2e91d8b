// The WAV files the program writes and ships are read without FFmpeg, sample for sample as FFmpeg decodes them
// (files made and decoded by the ffmpeg tool); anything else is left to FFmpeg, which is then loaded.
#include "media/AudioFileReader.h"
#include "media/MediaLibraries.h"
#include "media/WavReader.h"

#include "support/BuildTree.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool ffmpeg(const QStringList &args, QByteArray *output = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    if (output)
        *output = p.readAllStandardOutput();
    return true;
}

// A sweep loud enough to use every bit of the sample, with one channel per voice.
bool makeWav(const QString &path, const QString &codec, int channels, int rate)
{
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("aevalsrc=0.97*sin(40*PI*t*t*(1+ch)):c=%1:s=%2:d=0.25")
            .arg(channels == 1 ? QStringLiteral("mono") : QStringLiteral("%1c").arg(channels))
            .arg(rate),
        QStringLiteral("-c:a"), codec, path});
}

// FFmpeg's own decoding of `path` to interleaved floats.
std::vector<float> decodedByFfmpeg(const QString &path)
{
    QByteArray raw;
    if (!ffmpeg({QStringLiteral("-i"), path, QStringLiteral("-f"), QStringLiteral("f32le"), QStringLiteral("-")}, &raw))
        return {};
    std::vector<float> out(std::size_t(raw.size()) / 4);
    std::memcpy(out.data(), raw.constData(), out.size() * 4);
    return out;
}

} // namespace

TEST(WavReader, ReadsEveryPcmLayoutAsFfmpegDecodesIt)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *codec;
        int channels; // three or more: FFmpeg writes the extensible form
    };
    const Case cases[] = {{"pcm_u8", 1}, {"pcm_s16le", 1}, {"pcm_s16le", 2}, {"pcm_s24le", 1}, {"pcm_s32le", 3},
        {"pcm_f32le", 1}, {"pcm_f32le", 4}, {"pcm_f64le", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.codec) + " × " + std::to_string(c.channels));
        const QString path = dir.filePath(QStringLiteral("%1-%2.wav").arg(QLatin1String(c.codec)).arg(c.channels));
        ASSERT_TRUE(makeWav(path, QLatin1String(c.codec), c.channels, 48000));
        const std::vector<float> expected = decodedByFfmpeg(path);
        ASSERT_EQ(expected.size(), std::size_t(12000 * c.channels));

        const std::optional<WavReader::Samples> read = WavReader::read(path, 48000, 1000000);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->channels, c.channels);
        EXPECT_EQ(read->interleaved, expected);

        // At most the frames asked for.
        const std::optional<WavReader::Samples> start = WavReader::read(path, 48000, 100);
        ASSERT_TRUE(start);
        EXPECT_EQ(start->interleaved, std::vector<float>(expected.begin(), expected.begin() + 100 * c.channels));
    }
}

TEST(WavReader, LeavesOtherFilesToFfmpegAndReadsWhatADamagedOneHolds)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("44k.wav"));
    ASSERT_TRUE(makeWav(other, QStringLiteral("pcm_s16le"), 1, 44100));
    EXPECT_FALSE(WavReader::read(other, 48000, 1000000)) << "another rate is resampled by FFmpeg";
    const QString adpcm = dir.filePath(QStringLiteral("adpcm.wav"));
    ASSERT_TRUE(makeWav(adpcm, QStringLiteral("adpcm_ms"), 1, 48000));
    EXPECT_FALSE(WavReader::read(adpcm, 48000, 1000000));
    const QString text = dir.filePath(QStringLiteral("notes.wav"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF\x10\0\0\0WAVEnot a chunk at all");
    file.close();
    EXPECT_FALSE(WavReader::read(text, 48000, 1000000));

    // Cut in the middle of a frame: the header claims more than there is.
    const QString whole = dir.filePath(QStringLiteral("whole.wav"));
    ASSERT_TRUE(makeWav(whole, QStringLiteral("pcm_s16le"), 2, 48000));
    const std::vector<float> expected = decodedByFfmpeg(whole);
    QFile cut(whole);
    ASSERT_TRUE(cut.resize(cut.size() - 4 * 1000 - 1));
    const std::optional<WavReader::Samples> read = WavReader::read(whole, 48000, 1000000);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->interleaved, std::vector<float>(expected.begin(), expected.end() - 2 * 1001));
}

// A writer that streams can't go back to fill in the sizes, and leaves them at 0 or at the largest: FFmpeg reads
// such a data chunk to the end of the file, chunks after it and all. A 48 kHz file of that kind was refused as
// holding no sound (the reader took the size for the truth and FFmpeg wasn't asked), while the same at 44.1 kHz,
// which FFmpeg reads, played.
TEST(WavReader, ReadsADataChunkOfUnknownSizeToTheEndOfTheFile)
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.wav"));
    ASSERT_TRUE(makeWav(made, QStringLiteral("pcm_s16le"), 2, 48000));
    QFile file(made);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    const qsizetype dataSize = written.indexOf("data") + 4;
    ASSERT_GT(dataSize, 4);
    struct Case
    {
        const char *name;
        quint32 size; // in both the RIFF header and the data chunk
        QByteArray after; // what follows the samples
    };
    const Case cases[] = {
        {"0", 0, {}},
        {"the largest", 0xFFFFFFFF, {}},
        {"0, a chunk after", 0, QByteArray("LIST\x04\0\0\0INFO", 12)},
        {"0, cut in a frame", 0, QByteArray("\x01\x02\x03", 3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = written + c.after;
        qToLittleEndian(c.size, bytes.data() + 4);
        qToLittleEndian(c.size, bytes.data() + dataSize);
        const QString path = dir.filePath(QStringLiteral("streamed.wav"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        const std::vector<float> expected = decodedByFfmpeg(path);
        ASSERT_GE(expected.size(), std::size_t(2 * 12000));
        const std::optional<WavReader::Samples> read = WavReader::read(path, 48000, 1000000);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->interleaved, expected);
    }

    // The file that was refused: 40 samples.
    const QString streamed = BuildTree::fixture("data-size-zero-48k.wav");
    const Expected<std::vector<float>> mono = AudioFileReader::readMono(streamed, 10);
    ASSERT_TRUE(mono) << mono.error().message.toStdString();
    EXPECT_EQ(*mono, decodedByFfmpeg(streamed));
    EXPECT_EQ(mono->size(), 40u);
}

// The program's own sounds don't load FFmpeg; a file of another kind does, and reads as before. A build that
// links FFmpeg has it loaded from the start.
TEST(WavReader, OnlyOtherFilesLoadTheMediaLibraries)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("press.wav"));
    ASSERT_TRUE(makeWav(wav, QStringLiteral("pcm_f32le"), 2, 48000));
    const Expected<std::vector<float>> mono = AudioFileReader::readMono(wav, 10);
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->size(), 12000u);
#ifdef ZINNET_FFMPEG_LINKED
    EXPECT_TRUE(MediaLibraries::isLoaded());
    EXPECT_TRUE(MediaLibraries::load());
#else
    EXPECT_FALSE(MediaLibraries::isLoaded());
#endif

    const QString flac = dir.filePath(QStringLiteral("press.flac"));
    ASSERT_TRUE(makeWav(flac, QStringLiteral("flac"), 2, 44100));
    const Expected<std::vector<float>> decoded = AudioFileReader::readMono(flac, 10);
    ASSERT_TRUE(decoded) << decoded.error().message.toStdString();
    EXPECT_NEAR(double(decoded->size()), 12000, 50);
    EXPECT_TRUE(MediaLibraries::isLoaded());
}
