// The share image's model: its texts, chips, sublines, bars and cells for both kinds and periods, in en_US
// with a fixed calendar, and its equality, which leaves the chart title and the chip's direction out.
#include "stats-ui/ShareCardModel.h"
#include "stats/StatsInsights.h"
#include "stats/StatsSummary.h"
#include "theme/Theme.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Fixture holding a summary, insights and a UTC calendar that each test edits before building
// cards; SetUp pins the default locale to en_US so grouping like "1,234" and hour labels like "12
// AM" are fixed, and TearDown puts the system locale back for later tests.
class ShareCardModelTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Builds a fresh model from the fixture's current state on each call, so a test can change a
    // field and call again.
    ShareCardModel make(ShareKind kind, SharePeriod period, bool showApp = true) const
    {
        return ShareCardModel::make(kind, period, summary, insights, showApp, calendar);
    }
    ShareCardModel clicks(SharePeriod period, bool showApp = true) const
    {
        return make(ShareKind::Clicks, period, showApp);
    }
    ShareCardModel recording(SharePeriod period, bool showApp = true) const
    {
        return make(ShareKind::Recording, period, showApp);
    }

    // Noon of a day of March 2026 (the 1st is a Sunday).
    static QDateTime march(int day) { return QDateTime(QDate(2026, 3, day), QTime(12, 0), QTimeZone::utc()); }

    // With a UTC zone, the noon times from march() fall on the day they name.
    StatsCalendar calendar {QTimeZone::utc(), 1};
    StatsSummary summary;
    StatsInsights insights;
};

} // namespace

TEST_F(ShareCardModelTest, HeroAndUnitOfClicks)
{
    // One click reads "click" alone for either period, without "this week".
    summary.week.left = 1;
    summary.allTime.left = 1;
    EXPECT_EQ(clicks(SharePeriod::Week).hero, "1");
    EXPECT_EQ(clicks(SharePeriod::Week).heroUnit, "click");
    EXPECT_EQ(clicks(SharePeriod::AllTime).heroUnit, "click");

    // Resetting the week first clears the earlier left = 1; the week total is left + right + other
    // = 1000 + 200 + 34 = 1234, while all time, now zero, takes the plural unit with the app's
    // name.
    summary.week = {};
    summary.week.left = 1000;
    summary.week.right = 200;
    summary.week.other = 34;
    summary.allTime.left = 0;
    EXPECT_EQ(clicks(SharePeriod::Week).hero, "1,234");
    EXPECT_EQ(clicks(SharePeriod::Week).heroUnit, "clicks this week");
    EXPECT_EQ(clicks(SharePeriod::AllTime).hero, "0");
    EXPECT_EQ(clicks(SharePeriod::AllTime).heroUnit, "clicks with Zinnet");
}

TEST_F(ShareCardModelTest, ChipOfTheWeekOnWeekChange)
{
    struct Case {
        std::optional<double> change;
        std::optional<QString> text;
        bool up;
    };
    // A change under half a percent either way (0.004) shows no chip; 0.125 rounds up to 13%,
    // −0.2549 to 25% down, 12.5 reads 1250% uncapped; only rises point up, and no change at all
    // shows none.
    const Case cases[] = {
        {0.004, std::nullopt, false},
        {-0.004, std::nullopt, false},
        {0.01, QStringLiteral("↑ 1% vs last week"), true},
        {-0.2549, QStringLiteral("↓ 25% vs last week"), false},
        {0.125, QStringLiteral("↑ 13% vs last week"), true},
        {12.5, QStringLiteral("↑ 1250% vs last week"), true},
        {std::nullopt, std::nullopt, false},
    };
    for (const Case &c : cases) {
        // value_or gives a missing change a trace value that no case uses.
        SCOPED_TRACE(c.change.value_or(-999));
        insights.weekChange = c.change;
        const ShareCardModel week = clicks(SharePeriod::Week);
        ASSERT_EQ(week.chip.has_value(), c.text.has_value());
        if (c.text) {
            EXPECT_EQ(week.chip->text, *c.text);
            EXPECT_EQ(week.chip->up, c.up);
        }
        // The week card never carries a subline, whatever its chip.
        EXPECT_FALSE(week.subline);
        EXPECT_FALSE(clicks(SharePeriod::AllTime).chip) << "the all-time card has no chip";
    }
}

TEST_F(ShareCardModelTest, SublineOfAllTime)
{
    // The subline appears only on the all-time card and only once a since time is set, written as
    // a long date.
    EXPECT_FALSE(clicks(SharePeriod::AllTime).subline);
    insights.since = march(4);
    EXPECT_EQ(clicks(SharePeriod::AllTime).subline, QStringLiteral("Since March 4, 2026"));
    EXPECT_FALSE(clicks(SharePeriod::Week).subline);
}

TEST_F(ShareCardModelTest, WeekChartOfDays)
{
    // Seven days starting on a Sunday with index 3 as today and the three after it in the future;
    // only index 1 has recording time.
    const qint64 clicksPerDay[] = {0, 40, 80, 20, 0, 0, 0};
    for (int i = 0; i < 7; ++i) {
        StatsInsights::WeekDay day;
        day.date = march(1 + i);
        day.clicks = clicksPerDay[i];
        day.recordingSeconds = i == 1 ? 30 : 0;
        day.isToday = i == 3;
        day.isFuture = i > 3;
        insights.weekDays.append(day);
    }
    const ShareCardModel model = clicks(SharePeriod::Week);
    EXPECT_EQ(model.chartTitle, "Day by day");
    ASSERT_EQ(model.bars.size(), 7);
    QStringList labels;
    for (const auto &bar : model.bars)
        labels.append(bar.label);
    // Labels are single weekday letters, Sunday first, for all seven days including the future
    // ones.
    EXPECT_EQ(labels, QStringList({"S", "M", "T", "W", "T", "F", "S"}));
    // Bars are scaled to the busiest day: 80 gives 1.0, 20 gives 0.25, 0 gives 0.0; highlight
    // marks today only.
    EXPECT_EQ(model.bars[0], (ShareCardModel::Bar {"S", 0.0, false}));
    EXPECT_EQ(model.bars[2], (ShareCardModel::Bar {"T", 1.0, false}));
    EXPECT_EQ(model.bars[3], (ShareCardModel::Bar {"W", 0.25, true}));

    const ShareCardModel recorded = recording(SharePeriod::Week);
    EXPECT_EQ(recorded.chartTitle, "Day by day");
    // The recording card charts recordingSeconds, so index 1's 30 s is the full bar and index 2's
    // 80 clicks count for nothing; today stays highlighted.
    EXPECT_EQ(recorded.bars[1].value, 1.0) << "a recording week charts its seconds";
    EXPECT_EQ(recorded.bars[2].value, 0.0);
    EXPECT_TRUE(recorded.bars[3].highlight);
}

TEST_F(ShareCardModelTest, HourChartOfAllTime)
{
    // With an empty hour curve every bar is zero, the tie goes to hour 0, and only every sixth
    // hour carries a label.
    const ShareCardModel flat = clicks(SharePeriod::AllTime);
    EXPECT_EQ(flat.chartTitle, "When I click");
    ASSERT_EQ(flat.bars.size(), 24);
    for (int h = 0; h < 24; ++h) {
        SCOPED_TRACE(h);
        EXPECT_EQ(flat.bars[h].value, 0.0);
        EXPECT_EQ(flat.bars[h].highlight, h == 0) << "hour 0 when all are equal";
        EXPECT_EQ(flat.bars[h].label.isEmpty(), h % 6 != 0);
    }
    EXPECT_EQ(flat.bars[0].label, "12 AM");
    EXPECT_EQ(flat.bars[18].label, "6 PM");

    insights.hourCurve[9] = 50;
    insights.hourCurve[14] = 200;
    insights.hourCurve[20] = 200;
    const ShareCardModel busy = clicks(SharePeriod::AllTime);
    // 50 against the peak of 200 gives 0.25; hours 14 and 20 tie at the peak and only the earlier
    // is highlighted.
    EXPECT_EQ(busy.bars[9].value, 0.25);
    EXPECT_TRUE(busy.bars[14].highlight) << "the first of the busiest hours";
    EXPECT_FALSE(busy.bars[20].highlight);
    EXPECT_FALSE(busy.bars[0].highlight);
}

TEST_F(ShareCardModelTest, CellsOfClicks)
{
    // With no busiest slot and no top app or sounds, the cells are streak, scrolled distance, peak
    // hour as a dash, and double-clicks.
    summary.streak = 1;
    summary.week.scroll = 1270;
    summary.week.doubles = 1500;
    insights.pointsPerNotch = 100;
    const ShareCardModel plain = clicks(SharePeriod::Week);
    ASSERT_EQ(plain.cells.size(), 4);
    EXPECT_EQ(plain.cells[0], (ShareCardModel::Cell {"flame.fill", QColor::fromRgbF(1.0f, 0.48f, 0.27f), "Streak",
                                  "1 day", std::nullopt}));
    EXPECT_EQ(plain.cells[1].label, "Scrolled");
    // 1270 notches × 100 points = 127000 points; at 127 points an inch that is 1000 inches, about
    // 25.4 m, shown "≈ 25 m".
    EXPECT_EQ(plain.cells[1].value, "≈ 25 m") << "1270 notches of 100 points at 127 points an inch";
    EXPECT_EQ(plain.cells[2].label, "Peak hour");
    EXPECT_EQ(plain.cells[2].value, "\u2013");
    EXPECT_EQ(plain.cells[3], (ShareCardModel::Cell {"cursorarrow.click.2", Theme::system(Theme::SystemColor::Teal),
                                  "Double-clicks", "1,500", std::nullopt}))
        << "no top app for the period and no sounds";

    summary.streak = 4;
    // The slot's 14 comes out as "2 PM"; a streak of four takes the plural.
    insights.busiestSlot = StatsInsights::Slot {2, 14, 30};
    EXPECT_EQ(clicks(SharePeriod::Week).cells[0].value, "4 days");
    EXPECT_EQ(clicks(SharePeriod::Week).cells[2].value, "2 PM");

    struct Case {
        QString id;
        QString value;
        std::optional<QColor> tint; // none: grey
    };
    // A custom id reads as a fixed phrase, an unknown id is title-cased from itself, and a
    // built-in id shows its name.
    const Case sounds[] = {
        {"custom", "Your own sound", std::nullopt},
        {"old sound", "Old Sound", std::nullopt},
        {"crisp", "Crisp", std::nullopt},
    };
    for (const Case &c : sounds) {
        SCOPED_TRACE(c.id.toStdString());
        insights.sounds = {{c.id, 10, 1.0}};
        const ShareCardModel::Cell cell = clicks(SharePeriod::Week).cells[3];
        EXPECT_EQ(cell.symbol, "speaker.wave.2.fill");
        EXPECT_EQ(cell.label, "Sound");
        EXPECT_EQ(cell.value, c.value);
        // Only the built-in sound gets its own tint; the others fall back to grey.
        if (c.id == "crisp")
            EXPECT_NE(cell.tint, Theme::system(Theme::SystemColor::Gray)) << "a built-in sound shows its swatch";
        else
            EXPECT_EQ(cell.tint, Theme::system(Theme::SystemColor::Gray));
    }

    // A week top app takes the fourth cell over the sound, shown by the last part of its id, and
    // the whole id is kept for the icon.
    insights.weekTopApp = StatsAppCount {QStringLiteral("org.example.Editor"), 12};
    EXPECT_EQ(clicks(SharePeriod::Week).cells[3],
        (ShareCardModel::Cell {"app.fill", Theme::system(Theme::SystemColor::Teal), "Top app", "Editor",
            QStringLiteral("org.example.Editor")}));
    // With the app hidden, or on the all-time clicks card, the sound comes back.
    EXPECT_EQ(clicks(SharePeriod::Week, false).cells[3].label, "Sound") << "top app off";
    EXPECT_EQ(clicks(SharePeriod::AllTime).cells[3].label, "Sound") << "no all-time top app";
}

TEST_F(ShareCardModelTest, Recording)
{
    // Week and totals both hold one 45 s recording with one click, so the week card's texts match
    // whichever it reads.
    insights.recording.week = {1, 45, 1};
    insights.recording.totals.count = 1;
    insights.recording.totals.seconds = 45;
    insights.recording.totals.clicks = 1;
    insights.recording.totals.longest = 45;
    const ShareCardModel week = recording(SharePeriod::Week);
    EXPECT_EQ(week.hero, "45 s");
    EXPECT_EQ(week.heroUnit, "recorded this week");
    EXPECT_EQ(week.subline, QStringLiteral("1 recording \u00b7 1 click on camera"));
    EXPECT_FALSE(week.chip);
    ASSERT_EQ(week.cells.size(), 4);
    EXPECT_EQ(week.cells[1].label, "Longest");
    EXPECT_EQ(week.cells[1].value, "45 s");
    EXPECT_EQ(week.cells[2].label, "Per minute");
    // 45 s is under a minute, so the rate is a dash; the last cell is the microphone share, 0 of
    // 1.
    EXPECT_EQ(week.cells[2].value, "\u2013") << "under a minute in all";
    EXPECT_EQ(week.cells[3].value, "0%");

    insights.recording.totals = {};
    // With zero recordings the share still reads "0%".
    EXPECT_EQ(recording(SharePeriod::AllTime, false).cells[3].value, "0%") << "no recordings at all";

    insights.recording.totals.count = 3;
    insights.recording.totals.microphone = 1;
    insights.recording.totals.seconds = 1500;
    insights.recording.totals.clicks = 1234;
    insights.recording.totals.longest = 900;
    insights.recording.streak = 2;
    const ShareCardModel all = recording(SharePeriod::AllTime, false);
    // 1500 s is 25 min, the longest 900 s is 15 min, and 1234 clicks over 25 minutes is 49.36,
    // shown "49 clicks"; one microphone recording of three is 33%.
    EXPECT_EQ(all.hero, "25 min");
    EXPECT_EQ(all.heroUnit, "recorded with Zinnet");
    EXPECT_EQ(all.subline, QStringLiteral("3 recordings \u00b7 1,234 clicks on camera"));
    // The all-time recording card charts the last 14 days rather than hours.
    EXPECT_EQ(all.chartTitle, "Last 14 days");
    EXPECT_EQ(all.cells[0].value, "2 days");
    EXPECT_EQ(all.cells[1].value, "15 min");
    EXPECT_EQ(all.cells[2].value, "49 clicks") << "1234 clicks in 25 minutes";
    EXPECT_EQ(all.cells[3], (ShareCardModel::Cell {"mic.fill", Theme::system(Theme::SystemColor::Green),
                                "Microphone on", "33%", std::nullopt}));

    // Unlike the clicks card, the recording card shows a top app for all time too, taken from
    // topApps.
    insights.recording.topApps = {{QStringLiteral("org.example.Editor"), 600}};
    EXPECT_EQ(recording(SharePeriod::AllTime).cells[3].label, "Top app");
    EXPECT_EQ(recording(SharePeriod::Week).cells[3].appIcon, QStringLiteral("org.example.Editor"));
}

TEST_F(ShareCardModelTest, EqualityLeavesTitleAndDirectionOut)
{
    // A change of 0.5 makes sure the chip exists, so other.chip-> below points at a value.
    insights.weekChange = 0.5;
    const ShareCardModel model = clicks(SharePeriod::Week);
    ShareCardModel other = model;
    other.chartTitle = QStringLiteral("Another title");
    other.chip->up = false;
    // Equality ignores the chart title and the chip's direction, but not the chip's text or
    // presence, a cell's tint, or another period's contents.
    EXPECT_EQ(model, other);
    other.chip->text = QStringLiteral("↓ 50% vs last week");
    EXPECT_NE(model, other);
    other = model;
    other.chip.reset();
    EXPECT_NE(model, other);
    other = model;
    other.cells[2].tint = QColor(Qt::red);
    EXPECT_NE(model, other);
    EXPECT_NE(model, clicks(SharePeriod::AllTime));
}
