// The charts' shared pieces: the hover rule of a day column (a late leave, the snapshot flag), the weekday
// initial in two locales and near midnight in the calendar's zone, and the colours in both appearances.
#include "stats-ui/StatsCharts.h"

#include "theme/Theme.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(StatsChartsTest, HoverKeepsTheNewerDayAndIgnoresThePointerInSnapshots)
{
    StatsCharts::Hover hover;
    EXPECT_FALSE(hover.key());
    EXPECT_TRUE(hover.enter(QStringLiteral("2026-03-03")));
    EXPECT_TRUE(hover.enter(QStringLiteral("2026-03-04")));
    // The leave of the first column arrives after the enter of the second: the second stays.
    EXPECT_FALSE(hover.leave(QStringLiteral("2026-03-03")));
    EXPECT_EQ(hover.key(), QStringLiteral("2026-03-04"));
    EXPECT_FALSE(hover.enter(QStringLiteral("2026-03-04"))) << "no change, nothing to repaint";
    EXPECT_TRUE(hover.leave(QStringLiteral("2026-03-04")));
    EXPECT_FALSE(hover.key());

    StatsCharts::Hover still;
    still.isSnapshot = true;
    EXPECT_FALSE(still.enter(QStringLiteral("2026-03-04")));
    EXPECT_FALSE(still.key());
}

TEST(StatsChartsTest, InitialIsTheLocalesVeryShortWeekdayInTheCalendarsZone)
{
    // 23:30 UTC on Wednesday 4 March 2026 is already Thursday in Berlin.
    const QDateTime instant(QDate(2026, 3, 4), QTime(23, 30), Qt::UTC);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(StatsCharts::initial(instant, StatsCalendar(QTimeZone::utc(), 1)), QStringLiteral("W"));
    EXPECT_EQ(StatsCharts::initial(instant, StatsCalendar(QTimeZone("Europe/Berlin"), 2)), QStringLiteral("T"));
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(StatsCharts::initial(instant, StatsCalendar(QTimeZone::utc(), 2)), QStringLiteral("M"));
    QLocale::setDefault(QLocale::c());
}

TEST(StatsChartsTest, ColoursInBothAppearances)
{
    EXPECT_EQ(StatsCharts::pastBar().light().rgb(), Theme::accentNS().rgb());
    EXPECT_NEAR(StatsCharts::pastBar().light().alphaF(), 0.3, 0.005);
    EXPECT_NEAR(StatsCharts::pastBar().dark().alphaF(), 0.42, 0.005);
    EXPECT_EQ(StatsCharts::record().light(), StatsCharts::record().dark());
    EXPECT_EQ(StatsCharts::recordNS(), QColor::fromRgbF(1.0f, 0.3f, 0.33f));
    EXPECT_EQ(StatsCharts::recordPast().light().rgb(), StatsCharts::recordNS().rgb());
    EXPECT_NEAR(StatsCharts::recordPast().light().alphaF(), 0.3, 0.005);
    EXPECT_NEAR(StatsCharts::recordPast().dark().alphaF(), 0.42, 0.005);
}
