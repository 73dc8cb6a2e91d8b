// Compact counts (cut, never rounded, at every boundary, held at four characters), grouped numbers, counts of
// recordings, week changes (held inside the 64-bit range) and durations.
#include "stats/StatsFormat.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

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
        {999999999, "999M"},
        // Past that only an edited file goes; the text still fits its four characters.
        {1000000000, "999M"},
        {std::numeric_limits<qint64>::max(), "999M"},
        {std::numeric_limits<qint64>::min(), "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(StatsFormat::compact(c.count), QString::fromLatin1(c.text));
        EXPECT_LE(StatsFormat::compact(c.count).size(), 4);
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

// Only exactly one recording is singular; the grouped form writes the count as number() does.
TEST(StatsFormat, RecordingCountsInBothDigitForms)
{
    struct Case
    {
        qint64 count;
        StatsFormat::Digits digits;
        QString text;
    };
    const Case cases[] = {
        {0, StatsFormat::Digits::Plain, QStringLiteral("0 recordings")},
        {1, StatsFormat::Digits::Plain, QStringLiteral("1 recording")},
        {1, StatsFormat::Digits::Grouped, QStringLiteral("1 recording")},
        {2, StatsFormat::Digits::Grouped, QStringLiteral("2 recordings")},
        {1204, StatsFormat::Digits::Plain, QStringLiteral("1204 recordings")},
        {1204, StatsFormat::Digits::Grouped, StatsFormat::number(1204) + QStringLiteral(" recordings")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(StatsFormat::recordings(c.count, c.digits), c.text);
    }
}

// The change is shown as a whole percentage, rounded, with the arrow of its sign.
TEST(StatsFormat, WeekChangeRoundsToWholePercentWithItsArrow)
{
    EXPECT_EQ(StatsFormat::weekChange(0.126), QStringLiteral("↑ 13% vs last week"));
    EXPECT_EQ(StatsFormat::weekChange(-0.5), QStringLiteral("↓ 50% vs last week"));
    EXPECT_EQ(StatsFormat::weekChange(2.0), QStringLiteral("↑ 200% vs last week"));
    EXPECT_EQ(StatsFormat::weekChange(-0.014), QStringLiteral("↓ 1% vs last week"));
    EXPECT_EQ(StatsFormat::weekChange(12.5), QStringLiteral("↑ 1250% vs last week")) << "plain digits";
    // Beyond a hundredfold the figure says nothing more: it stops at 9999 with a plus, also for a change no
    // 64-bit percentage holds (an edited file).
    EXPECT_EQ(StatsFormat::weekChange(99.994), QStringLiteral("↑ 9999% vs last week"));
    EXPECT_EQ(StatsFormat::weekChange(99.995), QStringLiteral("↑ 9999+% vs last week"));
    EXPECT_EQ(StatsFormat::weekChange(9.2e18), QStringLiteral("↑ 9999+% vs last week"));
    EXPECT_EQ(StatsFormat::weekChange(-1e300), QStringLiteral("↓ 9999+% vs last week"));
}

TEST(StatsFormat, DurationInSecondsMinutesAndHours)
{
    // The C locale of the test process groups with a comma, as en_US does.
    const struct
    {
        qint64 seconds;
        const char *text;
    } cases[] = {
        {-10, "0 s"},
        {0, "0 s"},
        {45, "45 s"},
        {59, "59 s"},
        {60, "1 min"},
        {3599, "59 min"},
        {3600, "1 h"},
        {3660, "1 h 1 min"},
        {7500, "2 h 5 min"},
        {3'600'000, "1,000 h"},
        {3'600'000 + 65, "1,000 h 1 min"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(StatsFormat::duration(c.seconds), QString::fromUtf8(c.text));
    }
}
