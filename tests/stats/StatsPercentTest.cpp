// Percentages from whole numbers: the values floating point gets one too low, exact halves, the ends, and
// counts whose hundredfold overflows 64 bits.
#include "stats/StatsPercent.h"

#include <gtest/gtest.h>

#include <limits>

TEST(StatsPercentTest, TakesPercentagesFromWholeNumbers)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    const struct
    {
        qint64 part, whole, truncated, rounded;
    } cases[] = {
        {29, 100, 29, 29}, // 29 ÷ 100 × 100 is 28.999… in floating point
        {57, 200, 28, 29}, // an exact half rounds up
        {999, 1000, 99, 100},
        {4, 1000, 0, 0},
        {5, 1000, 0, 1},
        {426, 1000, 42, 43},
        {1, 3, 33, 33},
        {2, 3, 66, 67},
        {100, 100, 100, 100},
        {0, 100, 0, 0},
        {5, 0, 0, 0}, // nothing to take a share of
        {-1, 100, 0, 0},
        {most, most, 100, 100},
        {most / 2, most, 49, 50},
        {most, 1, most, most}, // far above 100 %: clamped, never wrapped
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << " of " << c.whole);
        EXPECT_EQ(StatsPercent::truncated(c.part, c.whole), c.truncated);
        EXPECT_EQ(StatsPercent::rounded(c.part, c.whole), c.rounded);
    }
}
