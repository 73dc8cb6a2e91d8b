// CaptureSessionTest.cpp: real recordings of the test desktop (Xvfb 1920×1080, the null sink's monitor as
// computer audio, a sine source as microphone) checked from outside with ffprobe and ffmpeg: container and
// brand, codecs, sizes, frame counts and durations, sound well above silence or absent, the verdict on the
// computer audio; a session cut off by SIGKILL still plays; bad conditions give a clear error and leave no
// thread behind. What it can't show: a full disk, and an encoder that hangs past the stop (the 5 s limit).
#include "base/Clock.h"
#include "media/CaptureSession.h"
#include "platform/AudioSources.h"

#include "support/LogCapture.h"
#include "support/MovieProbe.h"
#include "support/Pactl.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

const QRectF kFullScreen(0, 0, 1920, 1080);

// Loads a pactl module for one test and unloads it afterwards.
class Module
{
public:
    explicit Module(const QStringList &args)
        : m_index(Pactl::loadModule(args))
    {
    }
    ~Module()
    {
        if (m_index)
            Pactl::run({QStringLiteral("unload-module"), QString::number(*m_index)});
    }
    bool loaded() const { return m_index.has_value(); }

private:
    std::optional<int> m_index;
};

// Runs the event loop until `done` or `seconds` have passed.
bool spinUntil(const std::function<bool()> &done, double seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void spinFor(double seconds)
{
    spinUntil([] { return false; }, seconds);
}

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

struct Recorded
{
    std::optional<double> startedAt;
    std::optional<RecordingSession::End> end;
    int ends = 0;
    CaptureSession::Statistics statistics;
};

class CaptureSessionTest : public ::testing::Test
{
protected:
    QString moviePath(const QString &name) const { return m_folder.filePath(name); }

    // Records `seconds` of the options' area and waits for the end.
    Recorded record(RecordingSession::Options options, double seconds)
    {
        Recorded recorded;
        Expected<std::unique_ptr<CaptureSession>> session = CaptureSession::create(options);
        if (!session) {
            ADD_FAILURE() << session.error().message.toStdString();
            return recorded;
        }
        CaptureSession &s = **session;
        QObject::connect(&s, &RecordingSession::started, [&recorded](double time) { recorded.startedAt = time; });
        QObject::connect(&s, &RecordingSession::ended, [&recorded](const RecordingSession::End &end) {
            recorded.end = end;
            ++recorded.ends;
        });
        const double asked = SystemClock().now();
        s.start();
        EXPECT_TRUE(spinUntil([&] { return recorded.startedAt.has_value(); }, 2.0));
        if (recorded.startedAt) {
            EXPECT_GE(*recorded.startedAt, asked);
            spinFor(seconds - (SystemClock().now() - *recorded.startedAt));
        }
        s.stop();
        EXPECT_TRUE(spinUntil([&] { return recorded.end.has_value(); }, 5.0));
        spinFor(0.1);
        EXPECT_EQ(recorded.ends, 1);
        recorded.statistics = s.statistics();
        return recorded;
    }

    QTemporaryDir m_folder;
};

TEST_F(CaptureSessionTest, FullScreenWithComputerAudioWhileAToneIsPlaying)
{
    Module tone({QStringLiteral("module-sine"), QStringLiteral("sink=zinnet_null"), QStringLiteral("frequency=440")});
    ASSERT_TRUE(tone.loaded());
    LogCapture log;
    const QString path = moviePath(QStringLiteral("full.mov"));
    const Recorded recorded = record({kFullScreen, true, {}, path}, 3.0);
    ASSERT_TRUE(recorded.end);
    EXPECT_FALSE(recorded.end->error) << recorded.end->error->message.toStdString();
    EXPECT_TRUE(recorded.end->computerAudioHeard);
    EXPECT_EQ(log.count(QStringLiteral("zinnet[screen-recording] info: Recording output started")), 1);
    EXPECT_EQ(log.count(QStringLiteral("zinnet[screen-recording] info: Recording output finished")), 1);

    const std::optional<MovieFacts> facts = MovieProbe::probe(path);
    ASSERT_TRUE(facts);
    EXPECT_TRUE(facts->formatName.startsWith(QStringLiteral("mov"))) << facts->formatName.toStdString();
    EXPECT_EQ(facts->majorBrand, QStringLiteral("qt  "));
    ASSERT_EQ(facts->count(QStringLiteral("video")), 1);
    const MovieStream &video = *facts->first(QStringLiteral("video"));
    EXPECT_EQ(video.codec, QStringLiteral("h264"));
    EXPECT_EQ(video.width, 1920);
    EXPECT_EQ(video.height, 1080);
    EXPECT_EQ(video.pixelFormat, QStringLiteral("yuv420p"));
    // Frames carry their grab times, so the movie lasts as long as the recording whatever the machine's
    // load; on a machine that keeps up (see the capture benchmark) every one of the 180 frames is in it. A
    // machine too busy to grab and encode at 60 frames a second drops frames rather than running late: then
    // the test says so instead of failing, and the movie must still hold every frame that was encoded.
    const CaptureSession::Statistics &stats = recorded.statistics;
    EXPECT_EQ(video.frames, stats.framesWritten);
    const bool keptUp = stats.framesDropped == 0 && stats.framesGrabbed >= 174;
    if (keptUp)
        EXPECT_NEAR(double(video.frames), 180, 6);
    else
        std::printf("The test machine was too busy for 60 frames a second: %lld grabbed, %lld dropped\n",
            stats.framesGrabbed, stats.framesDropped);
    // The movie ends with the last frame grabbed: a starved grab thread may have taken its last one up to a
    // frame gap before the stop.
    const double gap = keptUp ? 0.0 : 3.0 / double(std::max(1LL, stats.framesGrabbed));
    EXPECT_GE(facts->duration, 3.0 - 0.2 - gap);
    EXPECT_LE(facts->duration, 3.2);
    ASSERT_EQ(facts->count(QStringLiteral("audio")), 1);
    const MovieStream &audio = *facts->first(QStringLiteral("audio"));
    EXPECT_EQ(audio.codec, QStringLiteral("aac"));
    EXPECT_EQ(audio.sampleRate, 48000);
    EXPECT_EQ(audio.channels, 2);
    const std::vector<float> sound = MovieProbe::monoSound(path);
    // module-sine plays at about -20 dBFS (0.1); the middle second must carry it, not silence.
    EXPECT_GT(MovieProbe::peak(sound, 48000, 96000), 0.05f);
}

TEST_F(CaptureSessionTest, AnOddAreaWithoutSoundGivesAnEvenMovieWithoutAudio)
{
    const QString path = moviePath(QStringLiteral("area.mov"));
    const Recorded recorded = record({QRectF(100, 50, 301, 201), false, {}, path}, 1.0);
    ASSERT_TRUE(recorded.end);
    EXPECT_FALSE(recorded.end->error);
    EXPECT_FALSE(recorded.end->computerAudioHeard);
    const std::optional<MovieFacts> facts = MovieProbe::probe(path);
    ASSERT_TRUE(facts);
    ASSERT_EQ(facts->count(QStringLiteral("video")), 1);
    EXPECT_EQ(facts->first(QStringLiteral("video"))->width, 300);
    EXPECT_EQ(facts->first(QStringLiteral("video"))->height, 200);
    EXPECT_EQ(facts->count(QStringLiteral("audio")), 0);
}

TEST_F(CaptureSessionTest, JudgesTheComputerAudioBeforeTheMicrophoneIsMixedIn)
{
    Module microphone({QStringLiteral("module-sine-source"), QStringLiteral("source_name=zinnet_sine"),
        QStringLiteral("rate=48000"), QStringLiteral("frequency=660")});
    ASSERT_TRUE(microphone.loaded());
    struct Case
    {
        bool tone;
        bool heard;
    };
    for (const Case c : {Case {false, false}, Case {true, true}}) {
        SCOPED_TRACE(c.tone);
        std::optional<Module> tone;
        if (c.tone)
            tone.emplace(QStringList {
                QStringLiteral("module-sine"), QStringLiteral("sink=zinnet_null"), QStringLiteral("frequency=440")});
        const QString path = moviePath(QStringLiteral("mic-%1.mov").arg(c.tone));
        const Recorded recorded = record({QRectF(0, 0, 640, 360), true, QStringLiteral("zinnet_sine"), path}, 2.0);
        ASSERT_TRUE(recorded.end);
        EXPECT_FALSE(recorded.end->error);
        EXPECT_EQ(recorded.end->computerAudioHeard, c.heard);
        const std::vector<float> sound = MovieProbe::monoSound(path);
        EXPECT_GT(MovieProbe::peak(sound, 24000, 72000), 0.05f) << "the microphone is in the movie";
    }
}

TEST_F(CaptureSessionTest, AMovieCutOffByAKillStillPlays)
{
    const QString path = moviePath(QStringLiteral("killed.mov"));
    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.start(
        QCoreApplication::applicationDirPath() + QStringLiteral("/capture_helper"), {path, QStringLiteral("30")});
    ASSERT_TRUE(helper.waitForStarted(5000));
    // Killed once four seconds of movie are written (on a loaded machine that is later than four seconds
    // after the start).
    QByteArray said;
    ASSERT_TRUE(spinUntil(
        [&] {
            while (helper.canReadLine())
                said += helper.readLine();
            return said.contains("written 4");
        },
        30.0));
    EXPECT_TRUE(said.startsWith("started"));
    ::kill(pid_t(helper.processId()), SIGKILL);
    ASSERT_TRUE(helper.waitForFinished(5000));
    const std::optional<MovieFacts> facts = MovieProbe::probe(path);
    ASSERT_TRUE(facts);
    ASSERT_EQ(facts->count(QStringLiteral("video")), 1);
    EXPECT_GE(facts->duration, 2.0);
    EXPECT_EQ(facts->count(QStringLiteral("audio")), 1);
}

TEST_F(CaptureSessionTest, BadConditionsGiveAClearErrorAndLeaveNoThread)
{
    const int threadsBefore = threadCount();
    const QString path = moviePath(QStringLiteral("bad.mov"));
    {
        const Expected<std::unique_ptr<CaptureSession>> session
            = CaptureSession::create({kFullScreen, false, {}, path}, ":97");
        ASSERT_FALSE(session);
        EXPECT_TRUE(session.error().message.contains(QStringLiteral(":97"))) << session.error().message.toStdString();
    }
    {
        const ScopedEnv nowhere("PULSE_SERVER", "unix:/nonexistent/zinnet/native");
        const Expected<std::unique_ptr<CaptureSession>> session = CaptureSession::create({kFullScreen, true, {}, path});
        ASSERT_FALSE(session) << "a recording that asked for sound never goes on silently";
        EXPECT_TRUE(session.error().message.startsWith(QStringLiteral("Can't reach the sound server")))
            << session.error().message.toStdString();
    }
    {
        const Expected<std::unique_ptr<CaptureSession>> session
            = CaptureSession::create({kFullScreen, false, QStringLiteral("zinnet_null.monitor"), path});
        ASSERT_FALSE(session) << "a monitor is not a microphone";
        const Expected<std::unique_ptr<CaptureSession>> missing
            = CaptureSession::create({kFullScreen, false, QStringLiteral("no_such_source"), path});
        ASSERT_FALSE(missing);
    }
    {
        QFile file(moviePath(QStringLiteral("a-file")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        const Expected<std::unique_ptr<CaptureSession>> session
            = CaptureSession::create({kFullScreen, false, {}, file.fileName() + QStringLiteral("/movie.mov")});
        ASSERT_FALSE(session);
        EXPECT_FALSE(session.error().message.isEmpty());
    }
    {
        // A session made and let go without starting leaves no file.
        Expected<std::unique_ptr<CaptureSession>> session = CaptureSession::create({kFullScreen, true, {}, path});
        ASSERT_TRUE(session);
        EXPECT_TRUE(QFile::exists(path));
        session = Error {};
        EXPECT_FALSE(QFile::exists(path));
    }
    {
        // A session dropped while it records finishes its movie.
        Expected<std::unique_ptr<CaptureSession>> session = CaptureSession::create({kFullScreen, true, {}, path});
        ASSERT_TRUE(session);
        bool started = false;
        QObject::connect(session->get(), &RecordingSession::started, [&started] { started = true; });
        (*session)->start();
        ASSERT_TRUE(spinUntil([&] { return started; }, 2.0));
        spinFor(1.0);
        session = Error {};
        const std::optional<MovieFacts> facts = MovieProbe::probe(path);
        ASSERT_TRUE(facts) << "the movie was finished";
        EXPECT_GE(facts->duration, 0.8);
    }
    spinFor(0.2);
    EXPECT_LE(threadCount(), threadsBefore);
}

TEST(AudioSources, ListsRealInputsWithTheDefaultFirstAndNoMonitors)
{
    Module extra({QStringLiteral("module-null-source"), QStringLiteral("source_name=zinnet_other")});
    const Expected<QList<AudioSource>> sources = AudioSources::inputs();
    ASSERT_TRUE(sources) << sources.error().message.toStdString();
    ASSERT_GE(sources->size(), 2);
    EXPECT_EQ(sources->front().id, QStringLiteral("zinnet_mic"));
    bool other = false;
    for (const AudioSource &source : *sources) {
        EXPECT_FALSE(source.id.endsWith(QStringLiteral(".monitor"))) << source.id.toStdString();
        other = other || (source.id == QStringLiteral("zinnet_other") && !source.name.isEmpty());
    }
    EXPECT_TRUE(other);
}

} // namespace
