// The theme's motions: the named springs settle when the spring's decay says they must and stay settled, the
// press and hover curves run their durations along the ease-out curve, and a spring taken over mid-flight
// keeps its speed.
#include "theme/Motion.h"
#include "theme/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct SpringCase
{
    const char *name;
    const Motion &motion;
    double response;
    double dampingFraction;
};

} // namespace

TEST(Motion, NamedSpringsSettleWithinTheirDecay)
{
    const SpringCase cases[] = {
        {"selectSpring", Theme::selectSpring(), 0.3, 0.6},
        {"segmentSpring", Theme::segmentSpring(), 0.25, 0.7},
        {"chipSpring", Theme::chipSpring(), 0.28, 0.55},
        {"stepSpring", Theme::stepSpring(), 0.35, 0.8},
    };
    constexpr double kTolerance = 0.001;
    for (const SpringCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Motion &m = c.motion;
        ASSERT_EQ(m.kind(), Motion::Kind::Spring);
        const double omega = 2 * std::numbers::pi / c.response;
        EXPECT_NEAR(m.springParameters().stiffness, omega * omega, 1e-9);
        EXPECT_NEAR(m.springParameters().dampingRatio(), c.dampingFraction, 1e-9);

        // An underdamped spring starting at rest stays inside the envelope A·e^(−ζωt), A = 1/√(1−ζ²): it must
        // have settled once the envelope is below the tolerance, and not more than one period earlier.
        const double zeta = c.dampingFraction;
        const double envelopeDone = std::log(1 / std::sqrt(1 - zeta * zeta) / kTolerance) / (zeta * omega);
        const double period = 2 * std::numbers::pi / (omega * std::sqrt(1 - zeta * zeta));
        EXPECT_LE(m.duration(), envelopeDone + 0.002);
        EXPECT_GE(m.duration(), envelopeDone - period);
        for (double t = m.duration(); t < m.duration() + 1; t += 0.0005)
            ASSERT_LE(std::abs(m.springParameters().value(t) - 1), kTolerance) << "at " << t;
        EXPECT_EQ(m.progress(m.duration()), 1.0);
        EXPECT_EQ(m.progress(0), 0.0);
        // Underdamped: it overshoots on the way.
        double peak = 0;
        for (double t = 0; t < m.duration(); t += 0.001)
            peak = std::max(peak, m.progress(t));
        EXPECT_GT(peak, 1.0);
    }
}

TEST(Motion, PressAndHoverEaseOutOverTheirDurations)
{
    const CubicBezier easeOut = CubicBezier::easeOut();
    const std::pair<const Motion &, double> cases[] = {{Theme::press(), 0.12}, {Theme::hover(), 0.15}};
    for (const auto &[motion, seconds] : cases) {
        SCOPED_TRACE(seconds);
        ASSERT_EQ(motion.kind(), Motion::Kind::Curve);
        EXPECT_DOUBLE_EQ(motion.duration(), seconds);
        EXPECT_EQ(motion.progress(-0.01), 0.0);
        EXPECT_EQ(motion.progress(seconds), 1.0);
        EXPECT_DOUBLE_EQ(motion.progress(seconds / 2), easeOut(0.5));
        // Ease-out: more than half the way at half the time, and never back.
        EXPECT_GT(motion.progress(seconds / 2), 0.6);
        double last = 0;
        for (double t = 0; t <= seconds; t += seconds / 50) {
            EXPECT_GE(motion.progress(t), last);
            last = motion.progress(t);
        }
    }
}

TEST(Motion, InitialVelocityCarriesIntoTheSpring)
{
    const Motion still = Theme::chipSpring();
    const Motion moving = still.withInitialVelocity(8);
    EXPECT_NEAR(moving.velocity(0.0005), 8, 0.5);
    EXPECT_GT(moving.progress(0.02), still.progress(0.02));
    EXPECT_EQ(moving.progress(moving.duration()), 1.0);
    // A curve has no velocity to carry.
    EXPECT_DOUBLE_EQ(Theme::press().withInitialVelocity(8).progress(0.06), Theme::press().progress(0.06));
}
