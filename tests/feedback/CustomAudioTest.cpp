// Custom-sound audio: the clean-up rules on small fixtures, reading real files of several kinds (made
// with ffmpeg), sounds at or beyond full scale before or after the rate conversion, hostile and broken
// files, and the WAV we write as ffprobe sees it.
#include "feedback/CustomAudio.h"
#include "support/BuildTree.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <sys/resource.h>

namespace {

std::vector<float> fixture(std::initializer_list<std::pair<std::size_t, float>> runs)
{
    std::vector<float> out;
    for (const auto &[count, value] : runs)
        out.insert(out.end(), count, value);
    return out;
}

bool ffmpeg(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
        QStringList {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + args);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

QString ffprobe(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=codec_name,sample_rate,channels:format=duration"), QStringLiteral("-of"),
            QStringLiteral("default=noprint_wrappers=1"), path});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(CustomAudio, CleanUpTrimsCutsFadesAndNormalises)
{
    // 0.1 s of silence, 0.2 s at 0.5, then silence: starts 1 ms before the onset, ends 5 ms after.
    const auto cleaned = CustomAudio::process(fixture({{4800, 0.f}, {9600, 0.5f}, {4800, 0.f}}));
    ASSERT_TRUE(cleaned);
    ASSERT_EQ(cleaned->size(), 9887u);
    EXPECT_FLOAT_EQ((*cleaned)[47], 0.f);
    EXPECT_FLOAT_EQ((*cleaned)[48], 0.8f);
    EXPECT_FLOAT_EQ(cleaned->back(), 0.f) << "the 2 ms fade ends in the cut's silence";

    // A second of sound is capped at 0.3 s and ends with a 30 ms fade.
    const auto capped = CustomAudio::process(fixture({{48000, -0.25f}}));
    ASSERT_TRUE(capped);
    ASSERT_EQ(capped->size(), 14400u);
    EXPECT_FLOAT_EQ((*capped)[14400 - 1441], -0.8f);
    EXPECT_NEAR((*capped)[14400 - 1440], -0.8f, 1e-6);
    EXPECT_NEAR((*capped)[14400 - 720], -0.4f, 1e-6);
    EXPECT_NEAR(capped->back(), -0.8f / 1440, 1e-7);

    // An onset within the first millisecond keeps the start as it is.
    const auto early = CustomAudio::process(fixture({{10, 0.f}, {100, 0.5f}}));
    ASSERT_TRUE(early);
    EXPECT_EQ(early->size(), 110u);
}

TEST(CustomAudio, SilenceIsRefused)
{
    for (const std::vector<float> &samples :
        {std::vector<float> {}, fixture({{48000, 0.f}}), fixture({{100, 0.0001f}})}) {
        const auto result = CustomAudio::process(samples);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, QStringLiteral("That file is silent."));
    }
}

TEST(CustomAudio, ReadsRealFilesAsMono48k)
{
    QTemporaryDir dir;
    const QString stereo = dir.filePath(QStringLiteral("stereo 44k.wav"));
    // Left a sine, right silent: the mono mix is half the sine.
    ASSERT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("aevalsrc=0.8*sin(2*PI*440*t)|0:s=44100:d=1"), QStringLiteral("-c:a"),
        QStringLiteral("pcm_s16le"), stereo}));
    const auto samples = CustomAudio::read(stereo, 20);
    ASSERT_TRUE(samples);
    EXPECT_NEAR(double(samples->size()), 48000.0, 50.0);
    float peak = 0;
    for (float s : *samples)
        peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.4f, 0.01f);

    const auto limited = CustomAudio::read(stereo, 0.25);
    ASSERT_TRUE(limited);
    EXPECT_NEAR(double(limited->size()), 12000.0, 50.0);

    const QString mp3 = dir.filePath(QStringLiteral("click.mp3"));
    ASSERT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("sine=f=1000:d=0.5:r=22050"), mp3}));
    const auto fromMp3 = CustomAudio::read(mp3, 20);
    ASSERT_TRUE(fromMp3);
    EXPECT_NEAR(double(fromMp3->size()), 24000.0, 2400.0);
}

// What is read never goes beyond full scale at 48 kHz, whatever the file's own rate: an 8 kHz sound at full
// scale came out of the rate conversion at 1.5 and was played so, since only the file's own samples were
// checked. A sound that goes beyond is brought to an import's level (0.8) with one warning; one within full
// scale is kept as it is.
TEST(CustomAudio, ReadSoundsStayWithinFullScale)
{
    QTemporaryDir dir;
    const QString sine48k = dir.filePath(QStringLiteral("sine 48k.wav"));
    ASSERT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("aevalsrc=0.9*sin(2*PI*1000*t):s=48000:d=0.2"), QStringLiteral("-c:a"),
        QStringLiteral("pcm_f32le"), sine48k}));
    const QString loud = dir.filePath(QStringLiteral("loud 22k.wav"));
    ASSERT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("aevalsrc=3*sin(2*PI*500*t):s=22050:d=0.2"), QStringLiteral("-c:a"),
        QStringLiteral("pcm_f32le"), loud}));
    struct Case
    {
        QString path;
        float peak; // what is read
        bool warned;
    };
    const Case cases[] = {
        {BuildTree::fixture("over-full-scale-after-resampling.wav"), 0.8f, true},
        {loud, 0.8f, true},
        {sine48k, 0.9f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        LogCapture log;
        const auto samples = CustomAudio::read(c.path, 20);
        ASSERT_TRUE(samples);
        float peak = 0;
        for (float s : *samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_NEAR(peak, c.peak, 0.001f);
        EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[sound] notice: ") + c.path
                      + QStringLiteral(" goes beyond full scale (peak ")),
            c.warned ? 1 : 0);
    }
}

TEST(CustomAudio, BrokenAndForeignFilesGiveNothing)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.wav"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("This is a shopping list, not a sound.\n");
    file.close();
    EXPECT_FALSE(CustomAudio::read(text, 20));

    const QString mp3 = dir.filePath(QStringLiteral("cut.mp3"));
    ASSERT_TRUE(
        ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=d=1"), mp3}));
    QFile cut(mp3);
    ASSERT_TRUE(cut.resize(300)); // a header and a few bytes
    const auto truncated = CustomAudio::read(mp3, 20);
    EXPECT_TRUE(!truncated || truncated->size() < 2000);

    // A file whose second half can't be decoded like its first (mono, then stereo) is refused, not cut short.
    const QString mono = dir.filePath(QStringLiteral("mono.mp3"));
    const QString stereo = dir.filePath(QStringLiteral("stereo.mp3"));
    ASSERT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("sine=d=0.5"), QStringLiteral("-ac"), QStringLiteral("1"), mono}));
    ASSERT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("sine=d=0.5"), QStringLiteral("-ac"), QStringLiteral("2"), stereo}));
    const QString mixed = dir.filePath(QStringLiteral("mixed.mp3"));
    QFile joined(mixed);
    ASSERT_TRUE(joined.open(QIODevice::WriteOnly));
    for (const QString &part : {mono, stereo}) {
        QFile in(part);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        joined.write(in.readAll());
    }
    joined.close();
    EXPECT_FALSE(CustomAudio::read(mixed, 20));

    const QString png = dir.filePath(QStringLiteral("picture.wav"));
    ASSERT_TRUE(ffmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=red:s=16x16:d=1"),
            QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("image2"), png}));
    EXPECT_FALSE(CustomAudio::read(png, 20)) << "images are not read even under an audio name";

    EXPECT_FALSE(CustomAudio::read(dir.filePath(QStringLiteral("missing.wav")), 20));
    EXPECT_FALSE(CustomAudio::read(dir.path(), 20)) << "a folder";
}

TEST(CustomAudio, WritesAFloatWavThatReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("press.wav"));
    std::vector<float> samples(4800);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.8f * float(std::sin(double(i) * 0.05));
    ASSERT_TRUE(CustomAudio::write(samples, path));
    const QString probe = ffprobe(path);
    EXPECT_TRUE(probe.contains(QStringLiteral("codec_name=pcm_f32le"))) << probe.toStdString();
    EXPECT_TRUE(probe.contains(QStringLiteral("sample_rate=48000")));
    EXPECT_TRUE(probe.contains(QStringLiteral("channels=1")));
    const auto back = CustomAudio::read(path, 1);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), samples.size());
    EXPECT_EQ(*back, samples);
}

TEST(CustomAudio, AFailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("press.wav"));
    ASSERT_TRUE(CustomAudio::write(std::vector<float>(100, 0.5f), path));

    // A file-size limit makes the next write fail half-way, whoever runs the test.
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto result = CustomAudio::write(std::vector<float>(4000, 0.1f), path);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().message.isEmpty());
    const auto back = CustomAudio::read(path, 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 100u) << "the earlier sound is still there";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("press.wav")}) << "no leftovers";
}
