// Haptics rules: the lab gate read once, the scroll throttle, off never pulsing, and the self-test's
// lines and timing in virtual time.
#include "base/Scheduler.h"
#include "feedback/Haptics.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

#include <vector>

// Both instances share one scheduler and one defaults store, and `performed` collects every
// strength that reaches the perform hook, so an empty vector means that nothing pulsed.
TEST(Haptics, PulsesOnlyWhenUnlockedAndNotOff)
{
    VirtualScheduler scheduler;
    TempDefaults temp;
    std::vector<HapticStrength> performed;
    {
        Haptics locked(temp.defaults(), scheduler);
        locked.perform = [&](HapticStrength s) { performed.push_back(s); };
        temp.defaults().setValue(QStringLiteral("hapticsLab"), true); // too late: read at creation
        locked.pulse(HapticStrength::Firm);
        locked.scrollTick(HapticStrength::Firm);
        EXPECT_TRUE(performed.empty());
    }
    // This instance is built after "hapticsLab" was set, so it reads the gate as open, unlike the
    // one above.
    Haptics haptics(temp.defaults(), scheduler);
    haptics.perform = [&](HapticStrength s) { performed.push_back(s); };
    EXPECT_TRUE(haptics.isUnlocked());
    // The instance is unlocked while canPulse is false, yet the Light presses below still reach
    // perform, so canPulse does not gate pulse.
    EXPECT_FALSE(haptics.canPulse());
    // Off is dropped by both pulse and scrollTick, even with the gate open.
    haptics.pulse(HapticStrength::Off);
    haptics.scrollTick(HapticStrength::Off);
    EXPECT_TRUE(performed.empty());
    haptics.pulse(HapticStrength::Light);
    haptics.pulse(HapticStrength::Light); // presses are never throttled
    EXPECT_EQ(performed.size(), 2u);
}

TEST(Haptics, ScrollPulsesAreAtLeast40MillisecondsApart)
{
    VirtualScheduler scheduler;
    TempDefaults temp;
    temp.defaults().setValue(QStringLiteral("hapticsLab"), true);
    Haptics haptics(temp.defaults(), scheduler);
    int count = 0;
    haptics.perform = [&](HapticStrength) { ++count; };
    // Trace: this tick at 0 ms pulses, the one at 30 ms is dropped, and the one at 40 ms pulses.
    // The gap is measured from the last tick that pulsed, not from the dropped one, and exactly 40
    // ms is enough.
    haptics.scrollTick(HapticStrength::Medium);
    scheduler.advance(0.03);
    haptics.scrollTick(HapticStrength::Medium);
    EXPECT_EQ(count, 1);
    scheduler.advance(0.01);
    haptics.scrollTick(HapticStrength::Medium);
    EXPECT_EQ(count, 2);
}

TEST(Haptics, SelfTestLogsTwelvePulsesThenDone)
{
    struct Case {
        const char *value;
        bool foreground;
    };
    // "ACTIVE" and "Active" both count as foreground, so the match ignores case. The other values
    // still run the self-test, but in the background, without calling activate.
    for (const Case &c : {Case {"ACTIVE", true}, Case {"Active", true}, Case {"", false}, Case {"later", false}}) {
        SCOPED_TRACE(c.value);
        VirtualScheduler scheduler;
        TempDefaults temp;
        temp.defaults().setValue(QStringLiteral("testHaptics"), QString::fromLatin1(c.value));
        Haptics haptics(temp.defaults(), scheduler); // no lab switch: the test pulses anyway
        std::vector<std::pair<double, HapticStrength>> pulses;
        int activated = 0;
        // Each pulse is stamped with virtual time so its offset from `start` can be checked.
        haptics.perform = [&](HapticStrength s) { pulses.emplace_back(scheduler.now(), s); };
        haptics.activate = [&] { ++activated; };
        // The front app is stubbed so that every pulse line ends the same way.
        haptics.frontAppName = [] { return QStringLiteral("Files"); };
        const double start = scheduler.now();

        // The self-test prints its lines to standard output, so they are captured there.
        testing::internal::CaptureStdout();
        haptics.runTestIfRequested(temp.defaults());
        // 4.99 s is just short of the 5 s lead-in, so no pulse has fired yet. The following 20 s
        // covers the whole run.
        scheduler.advance(4.99);
        EXPECT_TRUE(pulses.empty());
        scheduler.advance(20);
        const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStdout())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);

        // 14 lines: the intro, twelve pulse lines and the closing line.
        ASSERT_EQ(lines.size(), 14);
        EXPECT_EQ(lines[0],
            c.foreground ? QStringLiteral("Haptics test (Zinnet active): rest a finger on the trackpad; pulses start in 5 s.")
                         : QStringLiteral("Haptics test (Zinnet in the background): rest a finger on the trackpad; "
                                          "pulses start in 5 s."));
        EXPECT_EQ(lines[1], QStringLiteral("Haptic 1/12: Light, front app: Files"));
        EXPECT_EQ(lines[5], QStringLiteral("Haptic 5/12: Medium, front app: Files"));
        EXPECT_EQ(lines[12], QStringLiteral("Haptic 12/12: Firm, front app: Files"));
        EXPECT_EQ(lines[13], QStringLiteral("Haptics test done."));
        ASSERT_EQ(pulses.size(), 12u);
        // The first pulse lands 5 s after start and the twelfth at 16 s, so 11 s spans 11 gaps, an
        // average of one second apart.
        EXPECT_DOUBLE_EQ(pulses.front().first - start, 5);
        EXPECT_DOUBLE_EQ(pulses.back().first - start, 16);
        // activate is called once only when the app was in the foreground.
        EXPECT_EQ(activated, c.foreground ? 1 : 0);
    }
}

TEST(Haptics, NoRequestNoTest)
{
    VirtualScheduler scheduler;
    TempDefaults temp;
    Haptics haptics(temp.defaults(), scheduler);
    haptics.runTestIfRequested(temp.defaults());
    // Without "testHaptics" in the defaults, nothing is scheduled at all.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}
