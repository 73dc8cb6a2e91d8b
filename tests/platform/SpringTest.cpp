// Springs: start and rest, overshoot when underdamped, and settling times of the theme's springs.
#include "platform/Spring.h"

#include <gtest/gtest.h>

TEST(Spring, StartsAtZeroAndSettlesAtOne)
{
    for (double fraction : {0.55, 0.8, 1.0, 1.5}) {
        SCOPED_TRACE(fraction);
        const Spring s = Spring::fromResponse(0.3, fraction);
        EXPECT_DOUBLE_EQ(s.value(0), 0);
        EXPECT_NEAR(s.value(5), 1, 1e-6);
        EXPECT_NEAR(s.dampingRatio(), fraction, 1e-12);
    }
}

TEST(Spring, UnderdampedOvershootsCriticalDoesNot)
{
    const Spring bouncy = Spring::fromResponse(0.28, 0.55);
    const Spring critical = Spring::fromResponse(0.28, 1.0);
    double maxBouncy = 0, maxCritical = 0;
    for (double t = 0; t < 2; t += 0.001) {
        maxBouncy = std::max(maxBouncy, bouncy.value(t));
        maxCritical = std::max(maxCritical, critical.value(t));
    }
    EXPECT_GT(maxBouncy, 1.1);
    EXPECT_LE(maxCritical, 1.0 + 1e-9);
}

TEST(Spring, SettlingTimesGrowWithResponseAndShrinkWithDamping)
{
    const double select = Spring::fromResponse(0.3, 0.6).settlingDuration();
    const double step = Spring::fromResponse(0.35, 0.8).settlingDuration();
    const double chip = Spring::fromResponse(0.28, 0.55).settlingDuration();
    // A damping fraction d and response r settle (to 0.1 %) after about r * ln(1000) / (2 pi d).
    EXPECT_NEAR(select, 0.3 * 6.9078 / (2 * 3.14159 * 0.6), 0.12);
    EXPECT_NEAR(step, 0.35 * 6.9078 / (2 * 3.14159 * 0.8), 0.12);
    EXPECT_GT(chip, select * 0.8);
}
