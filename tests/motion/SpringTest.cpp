// Springs: start and rest, overshoot when underdamped, and settling times of the theme's springs.
#include "motion/Spring.h"

#include <algorithm>
#include <cmath>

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

// The settling time is found by a short walk that stops once a bound on the motion says it is over: it must
// give what the walk over the whole 30 s gives, for bouncy, critical and slow springs, moving off at any speed.
TEST(Spring, SettlingStopsEarlyWithTheSameAnswer)
{
    const auto fullWalk = [](const Spring &s) {
        double lastOutside = 0;
        for (double t = 0; t <= 30; t += 0.001)
            if (std::abs(s.value(t) - 1) >= 0.001)
                lastOutside = t;
        return std::min(30.0, lastOutside + 0.001);
    };
    for (const double response : {0.1, 0.28, 0.5, 1.2}) {
        for (const double damping : {0.2, 0.55, 0.8, 1.0, 1.6, 3.0}) {
            for (const double velocity : {-8.0, 0.0, 2.5, 20.0}) {
                Spring s = Spring::fromResponse(response, damping);
                s.initialVelocity = velocity;
                SCOPED_TRACE(testing::Message() << response << " " << damping << " " << velocity);
                EXPECT_DOUBLE_EQ(s.settlingDuration(), fullWalk(s));
                EXPECT_LT(s.settledBy(), 30);
            }
        }
    }
    Spring undamped = Spring::fromResponse(0.3, 0);
    EXPECT_DOUBLE_EQ(undamped.settlingDuration(), 30) << "never settles: the whole walk";
}
