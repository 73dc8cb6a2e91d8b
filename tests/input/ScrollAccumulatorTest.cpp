// Touchpad scrolling into notches: the threshold, the dropped excess, the point scale of increments.
#include "input/ScrollAccumulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ScrollAccumulator, MakesOneNotchPerThresholdAndDropsTheExcess)
{
    ScrollAccumulator acc;
    EXPECT_FALSE(acc.addPoints(30, 70));
    EXPECT_FALSE(acc.addPoints(30, 70));
    EXPECT_TRUE(acc.addPoints(30, 70)); // 90 points: the 20 over the threshold are lost
    EXPECT_EQ(acc.points(), 0);
    EXPECT_TRUE(acc.addPoints(200, 70)); // one event never makes two notches
    EXPECT_EQ(acc.points(), 0);
    EXPECT_FALSE(acc.addPoints(69, 70));
}

TEST(ScrollAccumulator, CountsIncrementsAsFifteenPointsAndIgnoresNonsense)
{
    ScrollAccumulator acc;
    EXPECT_FALSE(acc.addIncrements(4, 70)); // 60 points
    EXPECT_DOUBLE_EQ(acc.points(), 60);
    for (double bad : {0.0, -3.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(acc.addIncrements(bad, 70));
    EXPECT_DOUBLE_EQ(acc.points(), 60);
    EXPECT_TRUE(acc.addIncrements(1, 70));
    acc.addPoints(50, 70);
    acc.reset();
    EXPECT_EQ(acc.points(), 0);
}
