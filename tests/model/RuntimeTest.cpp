// The shared answers: quiet during calls, and the desktop's horizontal extent.
#include "model/Runtime.h"
#include "model/Settings.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

class RuntimeTest : public ::testing::Test
{
protected:
    // Runtime's providers are static and outlive each test, and the first test's lambdas capture
    // its locals by reference, so each provider is cleared here rather than left pointing at a
    // finished test's locals.
    void TearDown() override
    {
        Runtime::setMicrophoneInUseProvider({});
        Runtime::setOwnRecordingUsesMicrophoneProvider({});
        Runtime::setScreenFramesProvider({});
    }
};

TEST_F(RuntimeTest, CallQuietsSoundsOnlyForSomeoneElsesMicrophone)
{
    bool micInUse = true;
    bool ownRecordingUsesMic = false;
    Runtime::setMicrophoneInUseProvider([&] { return micInUse; });
    Runtime::setOwnRecordingUsesMicrophoneProvider([&] { return ownRecordingUsesMic; });

    EXPECT_TRUE(Runtime::callQuietsSounds()) << "no settings store: quiet during calls counts as on";

    TempDefaults temp;
    {
        // Constructing a Settings makes it the object Runtime::settings() returns, and its
        // destruction at the closing brace clears that link again.
        Settings settings(temp.defaults());
        EXPECT_EQ(Runtime::settings(), &settings);
        EXPECT_TRUE(Runtime::callQuietsSounds());
        // Quieting needs all three conditions: the microphone in use, not by our own recording,
        // and the setting on. Each of the next steps breaks exactly one of them and expects no
        // quieting.
        ownRecordingUsesMic = true;
        EXPECT_FALSE(Runtime::callQuietsSounds());
        ownRecordingUsesMic = false;
        micInUse = false;
        EXPECT_FALSE(Runtime::callQuietsSounds());
        micInUse = true;
        settings.setQuietDuringCalls(false);
        EXPECT_FALSE(Runtime::callQuietsSounds());
    }
    EXPECT_EQ(Runtime::settings(), nullptr) << "the link does not outlive the store";
}

TEST_F(RuntimeTest, DesktopSpanCoversAllScreens)
{
    EXPECT_EQ(Runtime::desktopSpan(), std::nullopt);
    using Span = std::optional<std::pair<double, double>>;
    EXPECT_EQ(Runtime::desktopSpan({QRectF(0, 0, 1440, 900)}), Span(std::make_pair(0.0, 1440.0)));
    // The span runs from the smallest left edge to the largest right edge. A 0..1440 screen plus a
    // 1920-wide screen placed at -1920 gives -1920..1440.
    EXPECT_EQ(Runtime::desktopSpan({QRectF(0, 0, 1440, 900), QRectF(-1920, 0, 1920, 1080)}),
        Span(std::make_pair(-1920.0, 1440.0)));
    // A zero-width frame covers nothing, so no span is reported.
    EXPECT_EQ(Runtime::desktopSpan({QRectF(10, 0, 0, 900)}), std::nullopt);
    // The argument-free form asks the provider for the frames, so this one 800-wide screen gives
    // 0..800.
    Runtime::setScreenFramesProvider([] { return QList<QRectF> {QRectF(0, 0, 800, 600)}; });
    EXPECT_EQ(Runtime::desktopSpan(), Span(std::make_pair(0.0, 800.0)));
}
