// The output-device check against private PulseAudio servers: the default sink's description, volume
// and mute state as the server has them; no server and the stand-in sink of a server without devices
// give no output, and a missing server answers quickly.
#include "platform/AudioOutput.h"

#include "support/Pactl.h"
#include "support/PrivateSoundServer.h"
#include "support/ScopedEnv.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(AudioOutput, ReadsTheDefaultSinksNameVolumeAndMute)
{
    PrivateSoundServer server({QStringLiteral("module-null-sink sink_name=quiet"),
        QStringLiteral("module-null-sink sink_name=speakers sink_properties=device.description=Speakers")});
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.log());
    const ScopedEnv env("PULSE_SERVER", server.address().toUtf8());
    ASSERT_TRUE(Pactl::run({QStringLiteral("set-default-sink"), QStringLiteral("speakers")}, server.address()));

    struct Case {
        const char *volume;
        const char *mute;
        AudioOutput::Info expected;
    };
    const Case cases[] = {
        {"100%", "0", {QStringLiteral("Speakers"), 1.0f, false}},
        {"50%", "1", {QStringLiteral("Speakers"), 0.5f, true}}, // volume and mute are independent
        {"0%", "0", {QStringLiteral("Speakers"), 0.0f, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.volume);
        ASSERT_TRUE(Pactl::run({QStringLiteral("set-sink-volume"), QStringLiteral("speakers"),
                                   QLatin1StringView(c.volume)},
            server.address()));
        ASSERT_TRUE(Pactl::run(
            {QStringLiteral("set-sink-mute"), QStringLiteral("speakers"), QLatin1StringView(c.mute)}, server.address()));
        const std::optional<AudioOutput::Info> info = AudioOutput::current();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->name, c.expected.name);
        ASSERT_TRUE(info->volume);
        EXPECT_NEAR(*info->volume, *c.expected.volume, 0.001f);
        EXPECT_EQ(info->isMuted, c.expected.isMuted);
    }
}

TEST(AudioOutput, NoServerOrNoDeviceMeansNoOutput)
{
    {
        const ScopedEnv env("PULSE_SERVER", "unix:/nonexistent/zinnet/native");
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_FALSE(AudioOutput::current());
        EXPECT_LT(elapsed.elapsed(), 500);
    }
    // A server without sound devices plays into its stand-in "Dummy Output", which is no output.
    PrivateSoundServer server({QStringLiteral("module-always-sink")});
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.log());
    const ScopedEnv env("PULSE_SERVER", server.address().toUtf8());
    ASSERT_EQ(Pactl::defaultSink(server.address()), QStringLiteral("auto_null"));
    EXPECT_FALSE(AudioOutput::current());
}
