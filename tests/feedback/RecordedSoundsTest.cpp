// Recorded sounds in a resources folder of the test's own, read with FFmpeg as the program reads them: a
// "crisp-down.wav" replaces crisp's five synthesized presses (logged, counted, and what a crisp press plays,
// still jittered by variation); a stereo 44.1 kHz file is mixed down and converted; "tick.wav" serves every
// profile's tick; an empty file counts as none and logs nothing; a file that is no audio logs why and the
// sound is synthesized instead.
#include "feedback/CustomAudio.h"
#include "feedback/LiveSoundOutput.h"
#include "feedback/SoundEngine.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const SoundChoice kCrisp = SoundChoice::builtin(SoundProfile::ID::Crisp);

// Each test gets a fresh temporary resources folder. The engine is made only when engine() is
// called, so recordings must be written, and LogCapture started, before that call for loading to
// see and log them.
class RecordedSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_resources.isValid());
        // Recordings are looked up under Sounds/, so the folder must exist before any file is
        // written.
        ASSERT_TRUE(QDir(m_resources.path()).mkdir(QStringLiteral("Sounds")));
    }

    QString soundPath(const QString &name) const { return m_resources.filePath(QStringLiteral("Sounds/") + name); }

    // An offline engine that reads the folder's recordings with FFmpeg, as the program does.
    SoundEngine &engine()
    {
        SoundEngine::Config config;
        config.resourceDir = m_resources.path();
        // Decoding goes through the same FFmpeg path as the live output.
        config.decoder = &LiveSoundOutput::decode;
        m_engine = std::make_unique<SoundEngine>(m_scheduler, std::move(config));
        return *m_engine;
    }

    // engine() must have been called first. renderOffline fills interleaved stereo, and only the
    // even indexes, the left channel, are kept.
    std::vector<float> renderLeft(std::size_t frames)
    {
        std::vector<float> block(2 * frames);
        EXPECT_TRUE(m_engine->renderOffline(block.data(), frames));
        std::vector<float> left(frames);
        for (std::size_t i = 0; i < frames; ++i)
            left[i] = block[2 * i];
        return left;
    }

    QTemporaryDir m_resources;
    VirtualScheduler m_scheduler;
    std::unique_ptr<SoundEngine> m_engine;
};

// A decaying sine of 3000 samples whose peak stays below 0.6.
std::vector<float> recording()
{
    std::vector<float> s(3000);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = float(0.6 * std::sin(double(i) * 0.05) * std::exp(-double(i) / 800));
    return s;
}

} // namespace

TEST_F(RecordedSounds, ARecordedPressReplacesTheSynthesizedOnes)
{
    const std::vector<float> press = recording();
    ASSERT_TRUE(CustomAudio::write(press, soundPath(QStringLiteral("crisp-down.wav"))));
    LogCapture log;
    SoundEngine &e = engine();
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] info: Loaded recorded sound crisp-down")), 1);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[sound] info: Loaded 3 sounds in ")), 1);
    EXPECT_EQ(e.loadReport().recorded, 1);
    EXPECT_EQ(e.loadReport().takes, 11) << "one recording, five releases, five ticks";
    // Crisp's press now holds a single buffer, the recording, in place of five synthesized takes.
    const SoundLibrary::ClickTakes crisp = *e.library().builtClicks(kCrisp);
    ASSERT_EQ(crisp.down->buffers().size(), 1u);
    EXPECT_EQ(*crisp.down->buffers().front(), press) << "a 48 kHz mono float file is used as it is";

    // A crisp press plays the recording.
    e.setVariation(0);
    e.playClick(kCrisp, SoundEngine::Phase::Down);
    const std::vector<float> left = renderLeft(4096);
    // The output is shifted by the mixer's latency, so sample i of the press appears at delay + i.
    const std::size_t delay = e.mixer().latency();
    // cos(1.0001·π/4)·√2 is just under 1, so each sample is expected at about 0.49 times the
    // recording, within 1e-6.
    const double gain = 0.49 * std::cos((1.0001) * M_PI / 4) * std::sqrt(2.0);
    for (std::size_t i = 0; i < press.size(); ++i)
        ASSERT_NEAR(left[delay + i], press[i] * gain, 1e-6) << "at " << i;

    // Variation still jitters its rate and level, press by press.
    e.setVariation(1);
    std::vector<float> peaks;
    for (int i = 0; i < 4; ++i) {
        e.playClick(kCrisp, SoundEngine::Phase::Down);
        float peak = 0;
        for (float s : renderLeft(4096))
            peak = std::max(peak, std::abs(s));
        peaks.push_back(peak);
    }
    std::sort(peaks.begin(), peaks.end());
    // After sorting, the quietest of the four presses must be below the loudest, so at least two
    // presses differ.
    EXPECT_LT(peaks.front(), peaks.back());
}

TEST_F(RecordedSounds, AStereoRecordingIsMixedDownAndConverted)
{
    // Left and right in opposite phase at different levels: the mix keeps their difference.
    QProcess ffmpeg;
    // This needs ffmpeg on the PATH. It writes 0.1 s of 44.1 kHz stereo, with the left channel at
    // 0.6 and the right at −0.2 in opposite phase, straight into the folder.
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("aevalsrc=0.6*sin(2*PI*1000*t)|-0.2*sin(2*PI*1000*t):s=44100:d=0.1"),
            soundPath(QStringLiteral("tap-down.wav"))});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0);
    LogCapture log;
    SoundEngine &e = engine();
    e.playClick(SoundChoice::builtin(SoundProfile::ID::Tap), SoundEngine::Phase::Down);
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] info: Loaded recorded sound tap-down")), 1);
    const Synth::Samples &tap
        = *e.library().builtClicks(SoundChoice::builtin(SoundProfile::ID::Tap))->down->buffers()[0];
    // 4410 frames at 44.1 kHz become about 4800 frames at 48 kHz.
    EXPECT_NEAR(double(tap.size()), 4800, 2) << "0.1 s at 48 kHz";
    float peak = 0;
    // The window skips the first and last stretch of the tone.
    for (std::size_t i = 500; i < 4000; ++i)
        peak = std::max(peak, std::abs(tap[i]));
    // (0.6 + (−0.2)) / 2 = 0.2, so the channels are averaged rather than summed.
    EXPECT_NEAR(peak, 0.2, 0.01) << "the average of both channels";
}

TEST_F(RecordedSounds, ASharedTickServesEveryProfileWithoutOneOfItsOwn)
{
    const std::vector<float> tick(500, 0.3f);
    ASSERT_TRUE(CustomAudio::write(tick, soundPath(QStringLiteral("tick.wav"))));
    // Tap gets a tick of its own, 200 samples at −0.4, beside the shared one of 500 samples at
    // 0.3.
    ASSERT_TRUE(CustomAudio::write(std::vector<float>(200, -0.4f), soundPath(QStringLiteral("tap-tick.wav"))));
    LogCapture log;
    SoundEngine &e = engine();
    // The count is for this exact text, so tap's own tick file does not add to it.
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] info: Loaded recorded sound tick")), 1);
    const SoundChoice tap = SoundChoice::builtin(SoundProfile::ID::Tap);
    const SoundChoice ghost = SoundChoice::builtin(SoundProfile::ID::Ghost);
    // Playing tap and ghost brings their takes into the report that the count of 33 below relies
    // on.
    e.playClick(tap, SoundEngine::Phase::Down);
    e.playClick(ghost, SoundEngine::Phase::Down);
    const SoundLibrary &library = e.library();
    // The pointers are compared, not the samples: crisp and ghost hold the same tick object.
    EXPECT_EQ(library.builtTicks(kCrisp), library.builtTicks(ghost)) << "one shared object";
    EXPECT_EQ(*library.builtTicks(kCrisp)->buffers().front(), tick);
    // Tap's first tick sample is −0.4, its own file, not 0.3 from the shared one.
    EXPECT_EQ(library.builtTicks(tap)->buffers().front()->front(), -0.4f) << "its own recording wins";
    // crisp: 5 + 5 + shared 1; tap: 5 + 5 + its own 1; ghost: 5 + 5 + shared 1.
    EXPECT_EQ(e.loadReport().takes, 33);
    EXPECT_EQ(e.loadReport().recorded, 1);
}

TEST_F(RecordedSounds, AnEmptyFileIsNoneAndABrokenOneIsSaidAndReplaced)
{
    // A zero-length crisp-down.wav is treated as if there were no file.
    QFile empty(soundPath(QStringLiteral("crisp-down.wav")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile broken(soundPath(QStringLiteral("crisp-up.wav")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file begins with the RIFF tag of a WAV file but holds only text, so decoding fails.
    broken.write("RIFF this is not a sound at all, only words in a file that claims to be one");
    broken.close();
    LogCapture log;
    SoundEngine &e = engine();
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[sound] info: Loaded recorded sound")), 0);
    // The empty file produces neither a load line nor an error.
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[sound] error: Could not read crisp-down")), 0);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[sound] error: Could not read crisp-up: ")), 1)
        << qPrintable(log.lines().join(QLatin1Char('\n')));
    EXPECT_EQ(e.loadReport().recorded, 0);
    // 15 = crisp's 5 presses, 5 releases and 5 ticks, none of them read from a file.
    EXPECT_EQ(e.loadReport().takes, 15) << "everything synthesized";
}
