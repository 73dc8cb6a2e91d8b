// Hours and dates as a 12-hour and a 24-hour locale write them, without narrow no-break spaces.
#include "stats-ui/StatsDates.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The texts one locale is expected to produce; `midnight` serves for both hour 0 and hour 24.
struct LocaleCase
{
    const char *locale;
    const char *midnight, *afternoon, *dayMonth, *weekdayDayMonth, *abbreviated, *longDate;
};

class StatsDatesTest : public ::testing::TestWithParam<LocaleCase>
{
protected:
    // Each test instance runs under its own default locale, and TearDown puts back the C locale so
    // later tests are not affected.
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale))); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST_P(StatsDatesTest, WritesHoursAndDatesAsTheLocaleDoes)
{
    const LocaleCase &c = GetParam();
    for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York"}) {
        SCOPED_TRACE(zone);
        // Noon on 4 March in each zone, so the expected texts are the same for all three zones.
        const StatsCalendar calendar(QTimeZone(zone), 2);
        const QDateTime noon = *calendar.date(2026, 3, 4, 12);
        const QStringList texts
            = {StatsDates::hour(0, calendar), StatsDates::hour(14, calendar), StatsDates::hour(24, calendar),
                StatsDates::dayMonth(noon, calendar), StatsDates::weekdayDayMonth(noon, calendar),
                StatsDates::abbreviatedDate(noon, calendar), StatsDates::longDate(noon, calendar)};
        const QStringList expected = {QString::fromUtf8(c.midnight), QString::fromUtf8(c.afternoon),
            QString::fromUtf8(c.midnight), QString::fromUtf8(c.dayMonth), QString::fromUtf8(c.weekdayDayMonth),
            QString::fromUtf8(c.abbreviated), QString::fromUtf8(c.longDate)};
        // Hour 24 is written the same as hour 0, since `expected` repeats `midnight` for both.
        EXPECT_EQ(texts, expected);
        for (const QString &text : texts)
            EXPECT_FALSE(text.contains(QChar(0x202F))) << text.toStdString();
    }
}

// The name generator turns the locale into the test's suffix, e.g.
// "Locales/StatsDatesTest.WritesHoursAndDatesAsTheLocaleDoes/en_GB".
INSTANTIATE_TEST_SUITE_P(Locales, StatsDatesTest,
    ::testing::Values(LocaleCase {"en_US", "12 AM", "2 PM", "Mar 4", "Wed, Mar 4", "Mar 4, 2026", "March 4, 2026"},
        LocaleCase {"en_GB", "00", "14", "4 Mar", "Wed, 4 Mar", "4 Mar 2026", "4 March 2026"}),
    [](const auto &info) { return std::string(info.param.locale); });

TEST(StatsDates, DatesAreTakenInTheCalendarsZone)
{
    // en_GB writes the day before the month, as in "4 Mar".
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    // 23:30 UTC on 4 March is already 5 March in Berlin.
    const QDateTime late(QDate(2026, 3, 4), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(StatsDates::dayMonth(late, StatsCalendar(QTimeZone::utc(), 2)), QStringLiteral("4 Mar"));
    EXPECT_EQ(StatsDates::dayMonth(late, StatsCalendar(QTimeZone("Europe/Berlin"), 2)), QStringLiteral("5 Mar"));
    QLocale::setDefault(QLocale::c());
}
