// The frame driver in virtual time: a motion runs its course at 60 frames a second and lands exactly on its
// target, a spring taken over mid-flight bends back instead of jumping, and a value that goes away or jumps
// leaves no frame behind.
#include "ThemeTestSupport.h"

#include "theme/AnimatedValue.h"
#include "theme/Theme.h"

class AnimatedValueTest : public ThemeFixture
{
};

TEST_F(AnimatedValueTest, FollowsTheCurveAndLandsOnTarget)
{
    AnimatedValue value(0);
    int changes = 0;
    value.onChange = [&] { ++changes; };
    value.animateTo(10, Theme::press());
    EXPECT_TRUE(value.isRunning());
    EXPECT_EQ(value.value(), 0); // nothing moves before the first frame

    advance(0.06); // three frames: at 1/60, 2/60 and 3/60 s
    EXPECT_NEAR(value.value(), 10 * CubicBezier::easeOut()((3.0 / 60) / 0.12), 1e-9);
    advance(0.07);
    EXPECT_EQ(value.value(), 10);
    EXPECT_FALSE(value.isRunning());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_EQ(changes, int(std::ceil(0.12 * 60))); // one repaint a frame, none after the end
}

TEST_F(AnimatedValueTest, SpringTakenOverMidFlightKeepsItsSpeed)
{
    AnimatedValue value(0);
    value.animateTo(1, Theme::selectSpring());
    advance(0.05);
    const double at = value.value();
    ASSERT_GT(at, 0.05);
    value.animateTo(0, Theme::selectSpring());
    EXPECT_EQ(value.value(), at); // no jump at the take-over
    advance(AnimatedValue::kFrameInterval);
    EXPECT_GT(value.value(), at); // still moving up for a moment, as a real spring would
    advance(2);
    EXPECT_EQ(value.value(), 0);
}

TEST_F(AnimatedValueTest, JumpsAndDestructionLeaveNoFrames)
{
    {
        AnimatedValue value(0);
        value.animateTo(1, Theme::hover());
        advance(0.03);
        value.setValue(0.5);
        EXPECT_FALSE(value.isRunning());
        EXPECT_EQ(scheduler.pendingCount(), 0u);
        value.animateTo(1, Theme::hover());
        EXPECT_EQ(scheduler.pendingCount(), 1u);
    }
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}
