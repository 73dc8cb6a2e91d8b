// The Recording section offscreen: clicks a minute and the counts line as tables, the tiles, the chart's bars,
// labels and hover (a huge day's label kept inside the heading), the habits' split rows and clicks row, the
// recorded apps' percentages of every recorded app, and the empty state following the recorder's availability.
#include "stats-ui/ChartColumn.h"
#include "stats-ui/HowYouRecordGroup.h"
#include "stats-ui/RecordedAppsGroup.h"
#include "stats-ui/RecordingChart.h"
#include "stats-ui/RecordingEmpty.h"
#include "stats-ui/RecordingHero.h"
#include "stats-ui/RecordingStats.h"
#include "stats-ui/ShareRow.h"
#include "stats-ui/StatTile.h"
#include "stats-ui/YearRow.h"
#include "theme/TextLabel.h"
#include "DrawnTexts.h"
#include "StatsViewFixture.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace {

using RecordingStatsTest = StatsViewFixture;

// Builds fourteen consecutive days ending on a fixed today, oldest first, so index 13 is today and
// index 0 is thirteen days earlier; seconds are taken by index, and QList::value yields 0 past the
// end, so an empty or short list leaves the remaining days at zero.
QList<StatsInsights::RecordingDay> recordingFortnight(const QList<qint64> &seconds)
{
    QList<StatsInsights::RecordingDay> days;
    const QDate today(2026, 3, 4);
    for (int i = 0; i < 14; ++i) {
        StatsInsights::RecordingDay day;
        const QDate date = today.addDays(i - 13);
        day.key = date.toString(Qt::ISODate);
        // Noon in UTC places each day's moment mid-day, away from either day boundary.
        day.date = QDateTime(date, QTime(12, 0), Qt::UTC);
        day.value.seconds = seconds.value(i);
        // Any day with time gets two recordings, which is where "2 recordings" in the chart labels
        // below comes from; a zero day gets none.
        day.value.count = seconds.value(i) > 0 ? 2 : 0;
        day.isToday = i == 13;
        days.append(day);
    }
    return days;
}

} // namespace

TEST_F(RecordingStatsTest, ClicksAMinuteAndCountsLine)
{
    const struct
    {
        qint64 seconds, clicks;
        const char *text;
    } rates[] = {{45, 30, "–"}, {90, 14, "9.3"}, {60, 10, "10"}, {600, 99, "9.9"}, {120, 21, "11"}, {6000, 996, "10.0"},
        {60, 1240, "1,240"}, {60, std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807"}};
    for (const auto &r : rates) {
        // The trace shows only the seconds, and 60 appears in three rows, so a failure among those
        // is told apart by its expected text.
        SCOPED_TRACE(r.seconds);
        // Worked rates: 90 s with 14 clicks is 9.33 a minute, shown "9.3"; 120 s with 21 is 10.5,
        // shown "11"; 6000 s with 996 is 9.96, shown "10.0", so a rate under ten keeps one decimal
        // even when it rounds up to ten, while exactly 10 shows "10"; under a minute in all (45 s)
        // gives a dash, and the qint64 maximum in one minute comes back whole and grouped.
        EXPECT_EQ(RecordingHero::clicksPerMinute(r.seconds, r.clicks), QString::fromUtf8(r.text));
    }
    // The counts line makes "recording" and "click" singular only at exactly one; zero reads
    // plural, and large counts are grouped in thousands.
    StatsRecordingTotals totals;
    totals.count = 1;
    totals.clicks = 1;
    EXPECT_EQ(RecordingHero::countsLine(totals), QStringLiteral("1 recording · 1 click on camera"));
    totals.clicks = 0;
    EXPECT_EQ(RecordingHero::countsLine(totals), QStringLiteral("1 recording · 0 clicks on camera"));
    totals.count = 3;
    totals.clicks = 1240;
    EXPECT_EQ(RecordingHero::countsLine(totals), QStringLiteral("3 recordings · 1,240 clicks on camera"));
}

TEST_F(RecordingStatsTest, TilesAndTheEmptyState)
{
    // Before any recording is set the empty state shows with the unavailable note; making the
    // recorder available changes the note.
    RecordingStats section(false);
    section.show();
    EXPECT_TRUE(section.empty()->isVisible());
    EXPECT_FALSE(section.full()->isVisible());
    EXPECT_EQ(section.empty()->note(), QStringLiteral("The screen recorder isn't available on this system."));
    section.setRecorderAvailable(true);
    EXPECT_EQ(section.empty()->note(),
        QStringLiteral("Menu → Record Screen… records your screen with every click in it. Your recording stats show up here."));

    // Three recordings over 100 s average 33.3 s, shown as "Average 33 s"; the week is left at its
    // defaults, so the week tile reads zero.
    StatsInsights::Recording recording;
    recording.totals.count = 3;
    recording.totals.seconds = 100;
    recording.totals.longest = 60;
    recording.days = recordingFortnight({});
    recording.streak = 1;
    recording.bestStreak = 4;
    section.setRecording(recording);
    EXPECT_FALSE(section.empty()->isVisible());
    EXPECT_TRUE(section.full()->isVisible());
    EXPECT_EQ(section.longestTile()->caption()->text, QStringLiteral("Average 33 s"));
    EXPECT_EQ(section.weekTile()->value(), QStringLiteral("0 s"));
    EXPECT_EQ(section.weekTile()->caption()->text, QStringLiteral("0 recordings"));
    // A streak of one takes the singular unit; the streak of zero below takes "days", like the
    // plural of zero elsewhere.
    EXPECT_EQ(section.streakTile()->unit(), QStringLiteral("day"));
    EXPECT_EQ(section.streakTile()->caption()->text, QStringLiteral("Best 4"));
    // Only the week's count changes here, so the caption's singular follows the week's count and
    // not the totals' three.
    recording.streak = 0;
    recording.week.count = 1;
    section.setRecording(recording);
    EXPECT_EQ(section.streakTile()->unit(), QStringLiteral("days"));
    EXPECT_EQ(section.weekTile()->caption()->text, QStringLiteral("1 recording"));
    // isVisibleTo measures against the group itself; with no topApps the placeholder stands in for
    // the rows.
    EXPECT_TRUE(section.appsGroup()->placeholder()->isVisibleTo(section.appsGroup())) << "no recorded apps";
}

TEST_F(RecordingStatsTest, ChartBarsLabelsAndHover)
{
    RecordingChart chart(false);
    // Only today has time, so it sets the scale: its 600 s fills the full bar height and each
    // empty day stays at zero.
    QList<qint64> seconds(14, 0);
    seconds[13] = 600;
    chart.setDays(recordingFortnight(seconds));
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(chart.columns().at(i)->barHeight(), 0);
    EXPECT_EQ(chart.columns().at(13)->barHeight(), RecordingChart::kBarHeight);
    // Today's bar uses the record fill, a past day the recordPast fill.
    EXPECT_EQ(chart.columns().at(13)->look().fill, StatsCharts::record());
    // One second against an hour would scale to almost nothing, yet the bar keeps the minimum
    // height so a recorded day stays visible.
    seconds[0] = 1;
    seconds[13] = 3600;
    chart.setDays(recordingFortnight(seconds));
    EXPECT_EQ(chart.columns().at(0)->barHeight(), ChartColumn::kMinimumBar);
    EXPECT_EQ(chart.columns().at(0)->look().fill, StatsCharts::recordPast());

    // One enter event is reused for each column; hovering a column puts its day's label in the
    // chart's title, and column 5 is an empty day eight days before today.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(chart.columns().at(5), &enter);
    EXPECT_EQ(chart.title(), QStringLiteral("Tue, Feb 24: no recordings"));
    QCoreApplication::sendEvent(chart.columns().at(0), &enter);
    // Column 0 had one second over two recordings, and while hovered it takes the record fill
    // instead of recordPast.
    EXPECT_EQ(chart.title(), QStringLiteral("Thu, Feb 19: 1 s, 2 recordings"));
    EXPECT_EQ(chart.columns().at(0)->look().fill, StatsCharts::record());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chart.columns().at(0), &leave);
    // Leaving a column puts back the chart's resting title.
    EXPECT_EQ(chart.title(), QStringLiteral("Last 14 days"));
    // Today's label says "Today" in place of the date, and 3600 s reads as "1 h".
    EXPECT_EQ(RecordingChart::label(recordingFortnight(seconds).at(13)), QStringLiteral("Today: 1 h, 2 recordings"));
}

TEST_F(RecordingStatsTest, HabitsAndRecordedApps)
{
    HowYouRecordGroup habits;
    StatsInsights::Recording recording;
    recording.totals.count = 5;
    recording.totals.area = 2;
    recording.totals.clicks = 1240;
    habits.setRecording(recording);
    // With five recordings of which two are area, full screen is the remaining three; the
    // microphone count is left 0, so all five are off.
    EXPECT_EQ(habits.areaText(), QStringLiteral("Full screen 3 · Area 2"));
    EXPECT_EQ(habits.microphoneText(), QStringLiteral("On 0 · Off 5"));
    // The expected 120 is below three fifths of 202 (121.2), so the solid part is not a plain
    // share of the whole width.
    EXPECT_EQ(HowYouRecordGroup::solidWidth(202, 3, 5), 120);
    EXPECT_EQ(HowYouRecordGroup::solidWidth(202, 0, 5), 0) << "all of an area: no solid part";
    recording.totals.count = 3;
    habits.setRecording(recording);
    EXPECT_EQ(habits.clicksRow()->value(), QStringLiteral("1,240"));
    // 1240 clicks over three recordings is 413.3 each, shown as "About 413".
    EXPECT_EQ(habits.clicksRow()->detail(), QStringLiteral("About 413 a recording"));
    recording.totals.count = 1000;
    recording.totals.area = 0;
    habits.setRecording(recording);
    // A thousand prints as "1000" with no separator in this row, unlike the click counts.
    EXPECT_EQ(habits.areaText(), QStringLiteral("Full screen 1000 · Area 0")) << "never grouped";

    // Six recorded apps: the five shown take their shares of all six.
    RecordedAppsGroup apps;
    // totals.apps holds all six apps at 100 each, while topApps lists only the first five.
    for (int i = 0; i < 6; ++i)
        recording.totals.apps.insert(QStringLiteral("org.example.App%1").arg(i), 100);
    for (int i = 0; i < 5; ++i)
        recording.topApps.append({QStringLiteral("org.example.App%1").arg(i), 100});
    apps.setRecording(recording);
    ASSERT_EQ(apps.rows().size(), 5);
    qint64 sum = 0;
    for (ShareRow *row : apps.rows())
        sum += row->content().percent;
    // Five rows summing to 80 rather than 100 shows each share is taken from all six apps' 600,
    // not the 500 shown.
    EXPECT_EQ(sum, 80);
    // 100 s prints as "1 min", the remainder dropped; the first row's fill is full although its
    // share is about a sixth, so fill does not follow the percentage.
    EXPECT_EQ(apps.rows().at(0)->content().value, QStringLiteral("1 min"));
    EXPECT_DOUBLE_EQ(apps.rows().at(0)->content().fill, 1.0);
}

// A day of the largest recorded time and count a file holds: its label, shown while hovered, stays within the
// heading of the hero's chart (its width in the settings window).
TEST_F(RecordingStatsTest, ChartHeadingKeepsAHugeDayInside)
{
    RecordingChart chart(false);
    // The height comes from the chart's own size hint; only the width is fixed.
    chart.resize(359, chart.sizeHint().height());
    QList<StatsInsights::RecordingDay> days = recordingFortnight({});
    // Today holds the largest qint64 in both seconds and count; the third field stays 0.
    days[13].value = {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), 0};
    chart.setDays(days);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(chart.columns().at(13), &enter);
    // The largest qint64 in seconds is 2,562,047,788,015,215 hours and 1807 s, shown as "30 min"
    // with the leftover seconds dropped; the assert stops the test if the label differs, as the
    // layout check would then measure another text.
    ASSERT_TRUE(chart.title().startsWith(QStringLiteral("Today: 2,562,047,788,015,215 h 30 min, ")));
    const QList<DrawnText> texts = drawnTexts(&chart);
    // Without any drawn text the loop below would pass with nothing checked.
    ASSERT_FALSE(texts.isEmpty());
    for (const DrawnText &text : texts)
        EXPECT_TRUE(QRectF(chart.rect()).adjusted(-1, -1, 1, 1).contains(text.box)) << text.text.toStdString();
}
