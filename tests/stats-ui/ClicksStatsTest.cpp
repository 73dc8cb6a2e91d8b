// The Clicks section offscreen: the tiles' captions and values as a table, the day chart's bars, average,
// labels and hover rule (and a heading of huge counts kept apart), the Today card's texts, and the button
// split's segments, colours and legend.
#include "model/Settings.h"
#include "stats-ui/BusiestApp.h"
#include "stats-ui/ButtonSplit.h"
#include "stats-ui/ChartColumn.h"
#include "stats-ui/ClicksStats.h"
#include "stats-ui/DayChart.h"
#include "stats-ui/StatTile.h"
#include "stats-ui/TodayCard.h"
#include "support/TempDefaults.h"
#include "theme/Theme.h"
#include "DrawnTexts.h"
#include "StatsViewFixture.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLayout>
#include <QEnterEvent>
#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Fourteen days ending today (Wednesday 4 March 2026), noon each, with these clicks (oldest first).
QList<StatsSummary::Day> fortnight(const QList<qint64> &clicks)
{
    // Each call builds a fresh list, so tests can change one day's count without touching another
    // list.
    QList<StatsSummary::Day> days;
    const QDate today(2026, 3, 4);
    for (int i = 0; i < 14; ++i) {
        StatsSummary::Day day;
        // The oldest entry lands 13 days before today: with i = 0 that is Thursday 19 February,
        // and with i = 5 it is Tuesday 24 February, as the tooltips below expect.
        const QDate date = today.addDays(i - 13);
        day.key = date.toString(Qt::ISODate);
        // Each day gets a noon timestamp rather than a midnight one, so the date does not sit on a
        // day boundary.
        day.date = QDateTime(date, QTime(12, 0), Qt::UTC);
        // QList::value returns 0 past the end, so a short list such as {3, 0, 4} leaves the
        // remaining eleven days at zero clicks.
        day.counts.left = clicks.value(i);
        // Only the last of the fourteen days is marked as today.
        day.isToday = i == 13;
        days.append(day);
    }
    return days;
}

void enter(QWidget *widget)
{
    // The local, scene and global positions are all (1, 1). Only the fact that the pointer entered
    // matters to the widgets under test.
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    // Enter and leave are sent separately, so a test can deliver a leave after the next enter, as
    // the pointer can report them late.
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

class ClicksStatsTest : public StatsViewFixture
{
protected:

    // `temp` is declared before `settings`, so it is constructed first and its defaults exist when
    // `settings` reads them.
    TempDefaults temp;
    Settings settings {temp.defaults()};
};

} // namespace

TEST_F(ClicksStatsTest, TileCaptions)
{
    // Each row gives a week change as a fraction, the expected caption and its tint. Rounding to a
    // whole percent decides the cases: 0.005 gives 1% but 0.0049 gives "Same", 0.125 gives 13%,
    // and 100.0 (10000%) is capped at "9999+%".
    const struct
    {
        std::optional<double> change;
        const char *text; // null: no caption
        std::optional<DynamicColor> tint;
    } weeks[] = {
        {0.125, "↑ 13% vs last week", Theme::green()},
        {0.005, "↑ 1% vs last week", Theme::green()},
        {0.0049, "Same as last week", std::nullopt},
        {-0.004, "Same as last week", std::nullopt},
        {-0.5, "↓ 50% vs last week", Theme::orange()},
        {12.5, "↑ 1250% vs last week", Theme::green()},
        {100.0, "↑ 9999+% vs last week", Theme::green()},
        {std::nullopt, nullptr, std::nullopt},
    };
    for (const auto &w : weeks) {
        // A week with no change has no number to trace, so it shows as -99.
        SCOPED_TRACE(w.change.value_or(-99));
        StatsInsights insights;
        insights.weekChange = w.change;
        const std::optional<TileCaption> caption = ClicksStats::weekCaption(insights);
        // A missing week change must produce no caption at all, not an empty one.
        if (!w.text) {
            EXPECT_FALSE(caption);
            continue;
        }
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->text, QString::fromUtf8(w.text));
        EXPECT_EQ(caption->tint, w.tint);
    }

    StatsSummary summary;
    // A summary with no `since` date has no all-time caption.
    EXPECT_FALSE(ClicksStats::allTimeCaption(summary));
    summary.since = QDateTime(QDate(2026, 3, 4), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(ClicksStats::allTimeCaption(summary)->text, QStringLiteral("Since Mar 4"));
    // The same date follows the default locale's day/month order. The locale is then set back to
    // en_US, which the grouped numbers and US dates in the rest of this file are written for.
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    EXPECT_EQ(ClicksStats::allTimeCaption(summary)->text, QStringLiteral("Since 4 Mar"));
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));

    StatsInsights insights;
    StatsSummary streak;
    // With no streak and no best streak, the caption states the streak's rule instead.
    EXPECT_EQ(ClicksStats::streakCaption(streak, insights).text, QStringLiteral("50+ clicks a day"));
    streak.streak = 4;
    streak.streakToGo = 30;
    insights.bestStreak = 12;
    // A positive `streakToGo` takes precedence over the best streak.
    EXPECT_EQ(ClicksStats::streakCaption(streak, insights).text, QStringLiteral("30 more today"));
    streak.streakToGo = 0;
    // Once today's target is met (0 to go), the caption shows the best streak, and it carries no
    // tint.
    EXPECT_EQ(ClicksStats::streakCaption(streak, insights).text, QStringLiteral("Best 12"));
    EXPECT_FALSE(ClicksStats::streakCaption(streak, insights).tint);
}

TEST_F(ClicksStatsTest, TileValuesAreGroupedExceptTheStreak)
{
    ClicksStats section(settings, false);
    StatsSummary summary;
    summary.week.left = 12345;
    summary.allTime.left = 1234567;
    summary.streak = 1200;
    section.setStats(summary, StatsInsights());
    // Week and all-time values get the locale's thousands separator, but the streak stays
    // ungrouped even at 1200 days.
    EXPECT_EQ(section.weekTile()->value(), QStringLiteral("12,345"));
    EXPECT_EQ(section.allTimeTile()->value(), QStringLiteral("1,234,567"));
    EXPECT_EQ(section.streakTile()->value(), QStringLiteral("1200"));
    EXPECT_EQ(section.streakTile()->unit(), QStringLiteral("days"));
    summary.streak = 1;
    section.setStats(summary, StatsInsights());
    // The unit is singular only for exactly one day.
    EXPECT_EQ(section.streakTile()->unit(), QStringLiteral("day"));
    // `setStats` got empty insights, so there is no week change, and the week tile's caption stays
    // empty.
    EXPECT_FALSE(section.weekTile()->caption()) << "no change, a blank caption line";
}

TEST_F(ClicksStatsTest, DayChartBarsAverageAndLabels)
{
    DayChart chart(false);
    chart.setDays(fortnight({}));
    ASSERT_EQ(chart.columns().size(), 14);
    // With all fourteen days at zero, the peak is reported as 1, not 0.
    EXPECT_EQ(DayChart::peak(chart.days()), 1);
    // With no clicked day there is no average, not an average of zero.
    EXPECT_FALSE(DayChart::average(chart.days()));
    EXPECT_EQ(chart.title(), QStringLiteral("Last 14 days"));
    // Zero-click days draw no bar, only their track.
    for (ChartColumn *column : chart.columns())
        EXPECT_EQ(column->barHeight(), 0) << "tracks only";

    QList<qint64> clicks(14, 0);
    clicks[0] = 1;
    clicks[5] = 10000;
    chart.setDays(fortnight(clicks));
    // Day 0 (1 click) would scale to almost nothing against the peak of 10000, so it is raised to
    // the minimum bar height. The peak day gets the full bar height.
    EXPECT_EQ(chart.columns().at(0)->barHeight(), ChartColumn::kMinimumBar);
    EXPECT_EQ(chart.columns().at(5)->barHeight(), DayChart::kBarHeight);
    EXPECT_EQ(chart.columns().at(0)->toolTip(), QStringLiteral("Thu, Feb 19: 1 click"));
    EXPECT_EQ(chart.columns().at(0)->accessibleName(), QStringLiteral("Thu, Feb 19: 1 click"));
    EXPECT_EQ(chart.columns().at(5)->toolTip(), QStringLiteral("Tue, Feb 24: 10,000 clicks"));
    // The column's initial comes from the weekday name: Thursday gives "T".
    EXPECT_EQ(chart.columns().at(0)->look().initial, QStringLiteral("T"));

    // Days without clicks are left out: 3 + 4 = 7 over the 2 clicked days is 3.5, which comes out
    // as 3.
    EXPECT_EQ(DayChart::average(fortnight({3, 0, 4})), 3) << "7 over 2 days with clicks";
    QList<qint64> onlyToday(14, 0);
    onlyToday[13] = 1204;
    EXPECT_FALSE(DayChart::average(fortnight(onlyToday))) << "today never counts";
    // Today's label says "Today" instead of a date, and the count is grouped.
    EXPECT_EQ(DayChart::label(fortnight(onlyToday).at(13)), QStringLiteral("Today: 1,204 clicks"));
}

TEST_F(ClicksStatsTest, DayChartHoverKeepsTheNewerDayAndSnapshotsIgnoreThePointer)
{
    DayChart chart(false);
    // Only yesterday (index 12, 12 clicks) and today (index 13, 3 clicks) have counts.
    chart.setDays(fortnight({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 3}));
    ChartColumn *yesterday = chart.columns().at(12);
    ChartColumn *today = chart.columns().at(13);
    enter(yesterday);
    EXPECT_EQ(chart.title(), QStringLiteral("Tue, Mar 3: 12 clicks"));
    // A hovered past day is filled with the accent colour at 60% opacity.
    EXPECT_EQ(yesterday->look().fill, Theme::accent().withOpacity(0.6));
    enter(today);
    // The leave for yesterday arrives after today was entered. The heading must stay on today, the
    // newer hover, and not fall back to the default title.
    leave(yesterday); // reported late
    EXPECT_EQ(chart.title(), QStringLiteral("Today: 3 clicks"));
    // The late leave still clears yesterday's hover fill.
    EXPECT_EQ(yesterday->look().fill, StatsCharts::pastBar());
    EXPECT_TRUE(today->look().gradient) << "today keeps its gradient while hovered";
    leave(today);
    EXPECT_EQ(chart.title(), QStringLiteral("Last 14 days"));

    // A chart built with `true` ignores the pointer, so the heading and fill stay as they were;
    // only the tooltip still works.
    DayChart still(true);
    still.setDays(fortnight({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 3}));
    enter(still.columns().at(12));
    EXPECT_EQ(still.title(), QStringLiteral("Last 14 days"));
    EXPECT_EQ(still.columns().at(12)->look().fill, StatsCharts::pastBar());
    EXPECT_EQ(still.columns().at(12)->toolTip(), QStringLiteral("Tue, Mar 3: 12 clicks")) << "tooltips stay";
}

// Days of the largest count a file holds: the hovered day's label and the average share the heading of the
// Today card's chart (its width in the settings window) without running over each other or past its ends.
TEST_F(ClicksStatsTest, ChartHeadingKeepsTheHoveredLabelAndTheAverageApart)
{
    DayChart chart(false);
    // The chart is 359 px wide, the Today card's chart width in the settings window according to
    // the comment above.
    chart.resize(359, chart.sizeHint().height());
    // Every day holds the largest qint64, which makes both the hovered label and the average as
    // long as they can be.
    chart.setDays(fortnight(QList<qint64>(14, std::numeric_limits<qint64>::max())));
    enter(chart.columns().at(13));
    // The title check proves the long hovered label is what the heading shows before its layout is
    // measured.
    ASSERT_EQ(chart.title(), QStringLiteral("Today: 9,223,372,036,854,775,807 clicks"));
    // Only the texts the chart paints itself are recorded, each with its box in chart coordinates.
    const QList<DrawnText> texts = drawnTexts(&chart);
    ASSERT_GE(texts.size(), 2);
    for (const DrawnText &text : texts) {
        SCOPED_TRACE(text.text.toStdString());
        // The chart's rectangle is widened by 1 px on each side, to allow for fractional font
        // metrics.
        EXPECT_TRUE(QRectF(chart.rect()).adjusted(-1, -1, 1, 1).contains(text.box)) << "inside the chart";
        for (const DrawnText &other : texts) {
            const QRectF both = text.box.intersected(other.box);
            // Two boxes may touch or overlap by at most 1 px in one direction. Comparing addresses
            // skips a text's comparison with itself.
            EXPECT_TRUE(&text == &other || both.width() <= 1 || both.height() <= 1) << other.text.toStdString();
        }
    }
}

TEST_F(ClicksStatsTest, TodayCardTexts)
{
    EXPECT_EQ(TodayCard::unit(1), QStringLiteral("click"));
    // Only a count of exactly 1 is singular; zero is plural.
    EXPECT_EQ(TodayCard::unit(0), QStringLiteral("clicks"));
    EXPECT_EQ(TodayCard::unit(2), QStringLiteral("clicks"));
    StatsCounts today;
    today.scroll = 1;
    // Scroll notches and drags each take their own singular or plural, and both counts are
    // grouped.
    EXPECT_EQ(TodayCard::detail(today), QStringLiteral("1 scroll notch · 0 drags"));
    today.scroll = 1204;
    today.drags = 1;
    EXPECT_EQ(TodayCard::detail(today), QStringLiteral("1,204 scroll notches · 1 drag"));

    EXPECT_EQ(BusiestApp::spokenText(std::nullopt), QStringLiteral("No busiest app yet"));
    EXPECT_EQ(BusiestApp::spokenText(StatsAppCount {QStringLiteral("org.example.Unknown"), 1}),
        QStringLiteral("Busiest app today: Unknown, 1 click")) << "named from the id's last piece without a desktop entry";
    BusiestApp corner;
    corner.setApp(StatsAppCount {QStringLiteral("org.example.A-Very-Long-Application-Name-That-Goes-On"), 1234});
    // A long app id must still fit within the corner's maximum width.
    EXPECT_LE(corner.sizeHint().width(), BusiestApp::kMaximumWidth);
    // The spoken name ends with the grouped count, whatever the long name is cut to.
    EXPECT_TRUE(corner.accessibleName().endsWith(QStringLiteral(", 1,234 clicks")));
}

// A new count rolls in on screen: halfway only the changed last digit's column differs from the end picture,
// which is the same as a card that showed the new count from the start (set before it showed: no roll); a fall
// rolls too; a still picture changes at once.
TEST_F(ClicksStatsTest, TodayCountRollsOnlyTheDigitsThatChange)
{
    const auto summaryOf = [](qint64 left) {
        StatsSummary summary;
        summary.today.left = left;
        return summary;
    };
    // The layout is activated first, so the count child has its final geometry when it is grabbed.
    // If no child is named "todayCount", a null image is returned, which the assertion after the
    // first call catches.
    const auto picture = [](TodayCard &card) {
        card.layout()->activate();
        QWidget *count = card.findChild<QWidget *>(QStringLiteral("todayCount"));
        return count ? count->grab().toImage() : QImage();
    };
    TodayCard fresh(false);
    fresh.resize(400, fresh.sizeHint().height());
    // `fresh` is given its count before it is shown, so it draws 1205 without a roll. Its picture
    // is the settled target.
    fresh.setSummary(summaryOf(1205)); // before it shows: no roll
    fresh.show();
    const QImage end = picture(fresh);
    ASSERT_FALSE(end.isNull());

    TodayCard card(false);
    card.resize(400, card.sizeHint().height());
    card.setSummary(summaryOf(1204));
    card.show();
    const QImage start = picture(card);
    card.setSummary(summaryOf(1205));
    // Moving the fixture's clock a little way leaves the roll in progress.
    advance(0.08);
    const QImage halfway = picture(card);
    ASSERT_EQ(halfway.size(), end.size());
    // `firstChanged` starts at the image width, meaning no column differs yet.
    int firstChanged = halfway.width();
    for (int y = 0; y < halfway.height(); ++y)
        for (int x = 0; x < halfway.width(); ++x)
            if (halfway.pixel(x, y) != end.pixel(x, y))
                firstChanged = std::min(firstChanged, x);
    // `lastDigit` is the width of "1,20" in the count's font, taken as the x where the last digit
    // starts.
    const int lastDigit = int(QFontMetricsF(Theme::font(38, QFont::DemiBold)).horizontalAdvance(QStringLiteral("1,20")));
    EXPECT_LT(firstChanged, halfway.width()) << "rolling";
    // A 2 px allowance lets antialiasing at the edge of the last digit differ. Everything further
    // left must already match the end picture.
    EXPECT_GE(firstChanged, lastDigit - 2) << "the unchanged digits stay put";
    EXPECT_NE(halfway, start);
    advance(1.0);
    // After a longer advance, the roll has settled on exactly the same pixels as the card that
    // never rolled.
    EXPECT_EQ(picture(card), end) << "settled on the new count";

    // 1205 falling to 1199 also changes the hundreds and tens digits.
    card.setSummary(summaryOf(1199)); // a fall rolls the other way and settles the same
    advance(0.08);
    const QImage falling = picture(card);
    advance(1.0);
    TodayCard lower(false);
    lower.resize(400, lower.sizeHint().height());
    lower.setSummary(summaryOf(1199));
    lower.show();
    // Midway through the fall, the picture differs from the settled 1199, so the fall animates
    // rather than jumping.
    EXPECT_NE(falling, picture(lower));
    EXPECT_EQ(picture(card), picture(lower));

    // A still card shows the new count immediately, without the clock advancing.
    TodayCard still(true);
    still.resize(400, still.sizeHint().height());
    still.setSummary(summaryOf(1204));
    still.show();
    still.setSummary(summaryOf(1205));
    EXPECT_EQ(picture(still), end) << "a still picture shows the new count at once";
}

TEST_F(ClicksStatsTest, ButtonSplitSegmentsColoursAndLegend)
{
    StatsCounts counts;
    // With every count zero, there are no segments.
    EXPECT_TRUE(ButtonSplit::segments(counts, 400).isEmpty()) << "one faint capsule";
    counts.left = 500;
    QList<ButtonSplit::Segment> parts = ButtonSplit::segments(counts, 400);
    ASSERT_EQ(parts.size(), 1);
    // A single button fills the whole width.
    EXPECT_EQ(parts.at(0).width, 400) << "only left: one segment across";
    StatsCounts huge;
    huge.left = 9'223'370'001'669'587'456; // 280 × it ÷ it rounds to just above 280
    // Rounding may make the width slightly larger than the bar, so it is checked to be exactly
    // 280.
    EXPECT_EQ(ButtonSplit::segments(huge, 280).at(0).width, 280);
    counts.left = 10000;
    counts.right = 1;
    // Each pair of neighbouring segments has 2 px between them: two segments have 398 px to share.
    // Right's share of 1 in 10001 is raised to the minimum, and left takes the rest.
    parts = ButtonSplit::segments(counts, 400);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.at(1).button, Button::Right);
    EXPECT_EQ(parts.at(1).width, ButtonSplit::kMinimumSegment);
    EXPECT_NEAR(parts.at(0).width, 398 - ButtonSplit::kMinimumSegment, 1e-9) << "the bar stays 400 wide";
    // Raising the thinnest share narrows the others, which may then need raising too.
    StatsCounts thin;
    thin.left = 1'000'000;
    thin.right = 7'690; // just above the minimum until "other" is raised
    thin.other = 7'000;
    // Three segments have two gaps, leaving 396 px. Both small shares end at the minimum and left
    // takes what remains.
    parts = ButtonSplit::segments(thin, 400);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts.at(1).width, ButtonSplit::kMinimumSegment);
    EXPECT_EQ(parts.at(2).width, ButtonSplit::kMinimumSegment);
    EXPECT_NEAR(parts.at(0).width, 396 - 2 * ButtonSplit::kMinimumSegment, 1e-9);

    counts.doubles = 1024;
    // The doubles text is grouped, and it is empty when there are no doubles.
    EXPECT_EQ(ButtonSplit::doublesText(counts), QStringLiteral("1,024 double"));
    counts.doubles = 0;
    EXPECT_EQ(ButtonSplit::doublesText(counts), QString());

    ButtonSplit split(settings);
    split.resize(400, split.sizeHint().height());
    counts.left = 1;
    counts.right = 0;
    split.setCounts(counts);
    // A string that is not a colour gives the default left colour (47, 107, 255).
    settings.setLeftColor(QStringLiteral("not a colour"));
    EXPECT_EQ(split.colour(Button::Left), QColor(47, 107, 255));
    // A new colour is painted at once: the bar's middle takes it.
    const auto barMiddle = [&split] {
        // The sample point is the split's horizontal middle, halfway down the bar below its top
        // padding.
        return split.grab().toImage().pixelColor(split.width() / 2, int(ButtonSplit::kPadding + ButtonSplit::kBarHeight / 2));
    };
    // With left = 1 and right = 0, the whole bar is the left segment, so its middle shows the left
    // colour.
    EXPECT_TRUE(sameColor(barMiddle(), QColor(47, 107, 255)));
    // Changing the setting alone repaints the bar; `setCounts` is not called again.
    settings.setLeftColor(QStringLiteral("#10C060"));
    EXPECT_TRUE(sameColor(barMiddle(), QColor(0x10, 0xC0, 0x60)));
}
