// The sound engine on the test desktop's sound server: a press comes out of the default sink; after the
// idle time the stream is corked and the log says paused, and the next sound (or the pointer) wakes it
// with its reason; a new default sink is a configuration change and the next press sounds there; no
// server, a server that dies while playing, and a one-channel output leave the program running with the
// documented log lines, the main thread never held for long.
// Idle time runs on a virtual clock; the sound itself is real and recorded at the sinks' monitors.
#include "feedback/LiveSoundOutput.h"
#include "feedback/SoundEngine.h"

#include "model/Runtime.h"
#include "support/LogCapture.h"
#include "support/Pactl.h"
#include "support/PrivateSoundServer.h"
#include "support/ScopedEnv.h"
#include "support/SecondSink.h"
#include "support/SoundCapture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The built-in crisp profile; every press in these tests plays it on the down phase.
const SoundChoice kCrisp = SoundChoice::builtin(SoundProfile::ID::Crisp);
// A monitor frame louder than this counts as the press arriving; the silence check before the
// first press uses a far lower bound of 0.001.
constexpr float kThreshold = 0.05f;
// Logged once per restart after a configuration change, whether the default sink moved or the
// server died; tests wait for its count to reach exactly one.
const QString kChanged = QStringLiteral("zinnet[sound] info: Audio configuration changed, restarting engine");
// Prefix of the start-failure line, to which the server's reason is appended, so tests either add
// the reason and count exact lines or count lines starting with it.
const QString kFailed = QStringLiteral("zinnet[sound] error: Audio engine failed to start: ");

// Idle timeouts run on m_scheduler and are stepped with advance(), while the stream and the
// recordings at the monitors run in real time.
class SoundEngineLive : public ::testing::Test
{
protected:
    // A live engine with no recorded sounds; construction starts the stream.
    SoundEngine &start()
    {
        // Construction is timed because opening the stream, even against a missing or dead server,
        // must come back within 1.5 s.
        QElapsedTimer elapsed;
        elapsed.start();
        // The callback hands back the output the config builds, so tests can ask which sink its
        // stream opened; m_output stays null until it is called.
        m_engine = std::make_unique<SoundEngine>(m_scheduler,
            LiveSoundOutput::engineConfig(m_resources.path(), [this](LiveSoundOutput &o) { m_output = &o; }));
        EXPECT_LT(elapsed.elapsed(), 1500) << "starting held the main thread";
        // Full volume, so the press is not scaled down by the squared default volume (0.7 gives
        // 0.49) before it reaches the monitor.
        m_engine->setVolume(1);
        return *m_engine;
    }

    // Plays a press and waits for it at the monitor being recorded.
    bool pressArrives(const SoundCapture &capture, double seconds = 2.0)
    {
        EXPECT_TRUE(capture.error().isEmpty()) << qPrintable(capture.error());
        // Waiting for 480 more frames shows the recording is flowing before the press is played;
        // its result is not checked.
        capture.waitForFrames(capture.frames() + 480, 1.0); // the recording runs
        // Only frames recorded from here on are searched, so sound captured earlier cannot pass
        // for this press.
        const std::size_t from = capture.frames();
        m_engine->playClick(kCrisp, SoundEngine::Phase::Down);
        // True once a frame from `from` on passes kThreshold within `seconds`; the position found
        // is discarded.
        return capture.waitForSound(from, kThreshold, seconds).has_value();
    }

    QTemporaryDir m_resources;
    VirtualScheduler m_scheduler;
    LiveSoundOutput *m_output = nullptr;
    // Declared last, so it is destroyed before the scheduler and resource directory it was built
    // with.
    std::unique_ptr<SoundEngine> m_engine;
};

// Asks the sound server's pactl tool for its sink inputs; true if any is listed as corked, false
// as well when the tool fails and returns nothing.
bool corked()
{
    const std::optional<QString> inputs = Pactl::run({QStringLiteral("list"), QStringLiteral("sink-inputs")});
    return inputs && inputs->contains(QStringLiteral("Corked: yes"));
}

} // namespace

TEST_F(SoundEngineLive, APressSoundsOnTheDefaultSink)
{
    SoundEngine &engine = start();
    EXPECT_EQ(Runtime::engine(), &engine);
    ASSERT_TRUE(m_output);
    // The stream opens on the test desktop's default sink.
    EXPECT_EQ(m_output->stream().sinkName(), SecondSink::testSink());
    SoundCapture capture(SecondSink::testSink() + QStringLiteral(".monitor"));
    // 4800 frames recorded before any press give the silence check below something to measure.
    ASSERT_TRUE(capture.waitForFrames(4800, 2.0)) << qPrintable(capture.error());
    EXPECT_LT(capture.peak(0, capture.frames()), 0.001f) << "silence before the press";
    EXPECT_TRUE(pressArrives(capture));
    EXPECT_EQ(engine.pressSerial(), 1u);
    // Destroying the engine must also clear it from Runtime.
    m_engine.reset();
    EXPECT_EQ(Runtime::engine(), nullptr);
}

TEST_F(SoundEngineLive, IdlePausesTheStreamAndASoundOrThePointerWakesIt)
{
    LogCapture log;
    SoundEngine &engine = start();
    std::vector<bool> changes;
    // Records each suspend change: true when paused, false when woken.
    engine.onSuspendChange = [&changes](bool suspended) { changes.push_back(suspended); };
    SoundCapture capture(SecondSink::testSink() + QStringLiteral(".monitor"));
    ASSERT_TRUE(pressArrives(capture));

    // Twenty virtual seconds after the press reach the pause; the real server corks the stream
    // some time later, so that is polled.
    m_scheduler.advance(20);
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] info: Audio engine idle: paused")), 1);
    EXPECT_TRUE(engine.isSuspended());
    EXPECT_TRUE(QTest::qWaitFor(corked, 2000)) << "the sink may sleep";
    // The press must both wake the engine, logged with the reason "a sound", and still be heard.
    EXPECT_TRUE(pressArrives(capture));
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] info: Audio engine awake (a sound)")), 1);

    m_scheduler.advance(20);
    ASSERT_TRUE(engine.isSuspended());
    engine.wake(QStringLiteral("the pointer moved"));
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] info: Audio engine awake (the pointer moved)")), 1);
    EXPECT_TRUE(pressArrives(capture));
    // Two wake lines in all: the press after the pointer wake adds no "a sound" line.
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[sound] info: Audio engine awake")), 2);
    EXPECT_EQ(changes, (std::vector<bool> {true, false, true, false}));
}

TEST_F(SoundEngineLive, ANewDefaultSinkRestartsTheEngineThere)
{
    // A second sink, loaded but not yet the default.
    SecondSink second;
    ASSERT_TRUE(second.loaded());
    LogCapture log;
    SoundEngine &engine = start();
    {
        SoundCapture capture(SecondSink::testSink() + QStringLiteral(".monitor"));
        ASSERT_TRUE(pressArrives(capture));
    }
    // The switch happens outside the engine, which must notice it by itself, so the log is polled
    // for the restart line.
    ASSERT_TRUE(Pactl::run({QStringLiteral("set-default-sink"), QLatin1StringView(SecondSink::kName)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count(kChanged) == 1; }, 3000))
        << qPrintable(log.lines().join(QLatin1Char('\n')));
    SoundCapture capture(QLatin1StringView(SecondSink::kName) + QStringLiteral(".monitor"));
    EXPECT_TRUE(pressArrives(capture));
    EXPECT_EQ(m_output->stream().sinkName(), QLatin1StringView(SecondSink::kName));
    // Presses are counted across the restart.
    EXPECT_EQ(engine.pressSerial(), 2u);
    EXPECT_EQ(log.countStartingWith(kFailed), 0);
}

TEST_F(SoundEngineLive, WithoutAServerThePressIsDroppedAndTheNextSoundTriesAgain)
{
    LogCapture log;
    {
        // The variable holds only inside this block; afterwards the desktop's server is reachable
        // again.
        const ScopedEnv env("PULSE_SERVER", "unix:/nonexistent/zinnet/native");
        SoundEngine &engine = start();
        // Construction already tries to start and logs the refusal once.
        EXPECT_EQ(log.count(kFailed + QStringLiteral("Connection refused")), 1);
        QElapsedTimer elapsed;
        elapsed.start();
        // A press with no server tries to start again, which logs a second failure and must still
        // return quickly.
        engine.playClick(kCrisp, SoundEngine::Phase::Down);
        EXPECT_LT(elapsed.elapsed(), 1500);
        EXPECT_EQ(engine.pressSerial(), 1u) << "the press still counts";
        EXPECT_EQ(log.count(kFailed + QStringLiteral("Connection refused")), 2);
        EXPECT_EQ(engine.mixer().lastIssued(), 0u) << "the sound was dropped";
    }
    SoundCapture capture(SecondSink::testSink() + QStringLiteral(".monitor"));
    // The first press once the server is back starts the stream and is heard, with no third
    // failure line.
    EXPECT_TRUE(pressArrives(capture)) << "the server is back";
    EXPECT_EQ(log.countStartingWith(kFailed), 2);
}

TEST_F(SoundEngineLive, AServerThatGoesAwayWhilePlayingIsAChangeNotACrash)
{
    // A private server with one null sink, so it can be killed without touching the desktop's
    // server.
    PrivateSoundServer server({QStringLiteral("module-null-sink sink_name=doomed norewinds=1")});
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.log());
    const ScopedEnv env("PULSE_SERVER", server.address().toUtf8());
    LogCapture log;
    SoundEngine &engine = start();
    {
        SoundCapture capture(QStringLiteral("doomed.monitor"), server.address());
        ASSERT_TRUE(pressArrives(capture));
    }
    // Killing the server under a playing stream must surface as a configuration change; the
    // restart it causes finds nothing to connect to.
    server.kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count(kChanged) == 1; }, 3000))
        << qPrintable(log.lines().join(QLatin1Char('\n')));
    EXPECT_EQ(log.count(kFailed + QStringLiteral("Connection refused")), 1) << "the restart finds no server";
    QElapsedTimer elapsed;
    elapsed.start();
    // The next press tries to start once more, fails quickly and is still counted.
    engine.playClick(kCrisp, SoundEngine::Phase::Down);
    EXPECT_LT(elapsed.elapsed(), 1500);
    EXPECT_EQ(log.count(kFailed + QStringLiteral("Connection refused")), 2) << "the next sound tries again";
    EXPECT_EQ(engine.pressSerial(), 2u);
}

TEST_F(SoundEngineLive, PlaysOnAOneChannelOutput)
{
    // A sink with a single channel; the engine must still open a stream on it and be heard at its
    // monitor.
    PrivateSoundServer server({QStringLiteral("module-null-sink sink_name=mono channels=1 norewinds=1")});
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.log());
    const ScopedEnv env("PULSE_SERVER", server.address().toUtf8());
    start();
    EXPECT_EQ(m_output->stream().sinkName(), QStringLiteral("mono"));
    SoundCapture capture(QStringLiteral("mono.monitor"), server.address());
    EXPECT_TRUE(pressArrives(capture));
}
