// Compact counts (cut, never rounded, at every boundary) and grouped numbers.
#include "stats/StatsFormat.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(StatsFormat, CompactCutsAtEveryBoundary)
{
    const struct
    {
        qint64 count;
        const char *text;
    } cases[] = {
        {-3, "0"},
        {0, "0"},
        {999, "999"},
        {1000, "1.0k"},
        {1234, "1.2k"},
        {1999, "1.9k"},
        {9999, "9.9k"},
        {10000, "10k"},
        {12345, "12k"},
        {999999, "999k"},
        {1000000, "1.0M"},
        {1234567, "1.2M"},
        {9999999, "9.9M"},
        {10000000, "10M"},
        {12345678, "12M"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(StatsFormat::compact(c.count), QString::fromLatin1(c.text));
    }
}

TEST(StatsFormat, NumberGroupsByTheLocale)
{
    // The C locale of a bare test process still groups thousands, as a decimal formatter does.
    QLocale expected;
    expected.setNumberOptions(expected.numberOptions() & ~QLocale::OmitGroupSeparator);
    EXPECT_EQ(StatsFormat::number(1234567), expected.toString(qint64(1234567)));
    EXPECT_EQ(StatsFormat::number(7), QStringLiteral("7"));
    EXPECT_NE(StatsFormat::number(1234567), QStringLiteral("1234567")) << "thousands are grouped";
}
