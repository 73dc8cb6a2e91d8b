// The live sound output against real PulseAudio servers: a burst played through the stream reaches
// the sink's monitor; pausing corks the stream and start() resumes it; a new default sink or a moved
// stream is a configuration change after which the sound comes out of the new sink; a one-channel
// sink plays too; no server, a frozen server and a server that dies fail quickly with the library's
// reason, and start() tries again on demand.
// Not covered: a sink whose own latency makes the server grant a bigger buffer (the null sink never does).
#include "platform/AudioStream.h"

#include "support/BurstRenderer.h"
#include "support/LogCapture.h"
#include "support/Pactl.h"
#include "support/PrivateSoundServer.h"
#include "support/ScopedEnv.h"
#include "support/SecondSink.h"
#include "support/SoundCapture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr float kThreshold = BurstRenderer::kLevel / 2;

QString testSink()
{
    return SecondSink::testSink();
}

AudioStream::Render rendererOf(BurstRenderer &burst)
{
    return [&burst](float *out, std::size_t frames) { burst.render(out, frames); };
}

// Asks for a burst and waits for it in the recording; false when it does not come within `seconds`.
bool burstArrives(BurstRenderer &burst, const SoundCapture &capture, double seconds = 2.0)
{
    EXPECT_TRUE(capture.error().isEmpty()) << qPrintable(capture.error());
    capture.waitForFrames(capture.frames() + 480, 1.0); // the recording runs
    const std::size_t from = capture.frames();
    burst.request();
    return capture.waitForSound(from, kThreshold, seconds).has_value();
}

// Starts the stream and expects it to fail within a bound; gives the failure's reason.
QString failingStart(AudioStream &stream)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const Expected<void> started = stream.start();
    EXPECT_LT(elapsed.elapsed(), (AudioStream::kStartTimeout + 0.5) * 1000) << "start() held the main thread";
    EXPECT_FALSE(started);
    EXPECT_FALSE(stream.isRunning());
    return started ? QString() : started.error().message;
}

} // namespace

TEST(AudioStream, PlaysABurstOnTheDefaultSinkWithALowLatencyBuffer)
{
    BurstRenderer burst;
    AudioStream stream(rendererOf(burst));
    const Expected<void> started = stream.start();
    ASSERT_TRUE(started) << qPrintable(started.error().message);
    EXPECT_TRUE(stream.isRunning());
    EXPECT_EQ(stream.sinkName(), testSink());
    const std::optional<AudioStream::Buffering> buffering = stream.buffering();
    ASSERT_TRUE(buffering);
    EXPECT_GT(buffering->target, 0u);
    EXPECT_LE(buffering->target, 960u) << "more than 20 ms queued";
    EXPECT_LE(buffering->request, buffering->target);

    SoundCapture capture(testSink() + QStringLiteral(".monitor"));
    ASSERT_TRUE(capture.waitForFrames(4800, 2.0)) << qPrintable(capture.error());
    EXPECT_LT(capture.peak(0, capture.frames()), 0.01f) << "silence between bursts";
    const std::size_t from = capture.frames();
    burst.request();
    const std::optional<SoundCapture::Sound> sound = capture.waitForSound(from, kThreshold, 2.0);
    ASSERT_TRUE(sound);
    capture.waitForFrames(sound->frame + 240, 1.0);
    EXPECT_NEAR(capture.peak(sound->frame, sound->frame + 240), BurstRenderer::kLevel, 0.02f);
    EXPECT_EQ(burst.started(), 1u);
}

TEST(AudioStream, PauseCorksTheStreamAndStartResumesIt)
{
    BurstRenderer burst;
    AudioStream stream(rendererOf(burst));
    ASSERT_TRUE(stream.start());
    SoundCapture capture(testSink() + QStringLiteral(".monitor"));
    ASSERT_TRUE(burstArrives(burst, capture));

    stream.pause();
    EXPECT_FALSE(stream.isRunning());
    EXPECT_TRUE(stream.isPaused());
    // pause() does not wait for the server; the server corks the stream soon after.
    const auto corked = [] {
        const std::optional<QString> inputs = Pactl::run({QStringLiteral("list"), QStringLiteral("sink-inputs")});
        return inputs && inputs->contains(QStringLiteral("Corked: yes"));
    };
    ASSERT_TRUE(QTest::qWaitFor(corked, 2000));
    EXPECT_FALSE(burstArrives(burst, capture, 0.2)) << "a paused stream played";

    ASSERT_TRUE(stream.start());
    EXPECT_TRUE(stream.isRunning());
    EXPECT_FALSE(stream.isPaused());
    // The burst asked for while paused plays as soon as the stream renders again.
    const std::optional<SoundCapture::Sound> held = capture.waitForSound(capture.frames(), kThreshold, 2.0);
    EXPECT_TRUE(held);
    EXPECT_TRUE(burstArrives(burst, capture));
}

TEST(AudioStream, ANewDefaultSinkOrAMoveIsAConfigurationChangeAndSoundFollows)
{
    struct Case
    {
        const char *name;
        bool moveStream; // else: make the second sink the default
    };
    const Case cases[] = {{"new default sink", false}, {"stream moved", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SecondSink second;
        ASSERT_TRUE(second.loaded());
        BurstRenderer burst;
        AudioStream stream(rendererOf(burst));
        ASSERT_TRUE(stream.start());
        ASSERT_EQ(stream.sinkName(), testSink());
        QSignalSpy changed(&stream, &AudioStream::configurationChanged);

        if (c.moveStream) {
            const std::optional<QString> inputs
                = Pactl::run({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
            ASSERT_TRUE(inputs && !inputs->isEmpty());
            const QString index = inputs->section(QLatin1Char('\t'), 0, 0);
            ASSERT_TRUE(Pactl::run({QStringLiteral("move-sink-input"), index, QLatin1StringView(SecondSink::kName)}));
        } else {
            ASSERT_TRUE(Pactl::run({QStringLiteral("set-default-sink"), QLatin1StringView(SecondSink::kName)}));
        }
        ASSERT_TRUE(changed.wait(2000));
        // What the engine does on a configuration change: start again when the stream stopped.
        ASSERT_TRUE(stream.isRunning() || stream.start());
        EXPECT_EQ(stream.sinkName(), QLatin1StringView(SecondSink::kName));
        SoundCapture capture(QLatin1StringView(SecondSink::kName) + QStringLiteral(".monitor"));
        EXPECT_TRUE(burstArrives(burst, capture));
        EXPECT_EQ(changed.count(), 1) << "one change, one signal";
    }
}

TEST(AudioStream, PlaysOnAOneChannelSink)
{
    PrivateSoundServer server({QStringLiteral("module-null-sink sink_name=mono channels=1 norewinds=1")});
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.log());
    const ScopedEnv env("PULSE_SERVER", server.address().toUtf8());
    BurstRenderer burst;
    AudioStream stream(rendererOf(burst));
    ASSERT_TRUE(stream.start());
    EXPECT_EQ(stream.sinkName(), QStringLiteral("mono"));
    SoundCapture capture(QStringLiteral("mono.monitor"), server.address());
    EXPECT_TRUE(burstArrives(burst, capture));
}

TEST(AudioStream, WithoutAServerStartFailsAtOnceAndTriesAgainWhenAsked)
{
    BurstRenderer burst;
    AudioStream stream(rendererOf(burst));
    {
        const ScopedEnv env("PULSE_SERVER", "unix:/nonexistent/zinnet/native");
        EXPECT_EQ(failingStart(stream), QStringLiteral("Connection refused"));
        EXPECT_EQ(failingStart(stream), QStringLiteral("Connection refused")) << "each call tries again";
    }
    ASSERT_TRUE(stream.start()) << "the server is back";
    SoundCapture capture(testSink() + QStringLiteral(".monitor"));
    EXPECT_TRUE(burstArrives(burst, capture));
}

TEST(AudioStream, AServerThatDoesNotAnswerTimesOut)
{
    PrivateSoundServer server({QStringLiteral("module-null-sink sink_name=frozen norewinds=1")});
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.log());
    const ScopedEnv env("PULSE_SERVER", server.address().toUtf8());
    BurstRenderer burst;
    AudioStream stream(rendererOf(burst));
    server.freeze();
    EXPECT_EQ(failingStart(stream), QStringLiteral("Timeout"));
    server.thaw();
    EXPECT_TRUE(stream.start());
}

TEST(AudioStream, AServerThatGoesAwayWhilePlayingIsAConfigurationChange)
{
    PrivateSoundServer server({QStringLiteral("module-null-sink sink_name=doomed norewinds=1")});
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.log());
    const ScopedEnv env("PULSE_SERVER", server.address().toUtf8());
    LogCapture log;
    BurstRenderer burst;
    AudioStream stream(rendererOf(burst));
    ASSERT_TRUE(stream.start());
    {
        SoundCapture capture(QStringLiteral("doomed.monitor"), server.address());
        ASSERT_TRUE(burstArrives(burst, capture));
    }
    QSignalSpy changed(&stream, &AudioStream::configurationChanged);
    server.kill();
    ASSERT_TRUE(changed.wait(2000));
    EXPECT_FALSE(stream.isRunning());
    EXPECT_EQ(
        log.countStartingWith(QStringLiteral("zinnet[sound] notice: Lost the connection to the sound server: ")), 1)
        << qPrintable(log.lines().join(QLatin1Char('\n')));
    EXPECT_EQ(failingStart(stream), QStringLiteral("Connection refused"));
}
