// The insight groups of the Clicks section offscreen: the heat map's detail, colours, tooltips, busiest line
// and hover outline; the top apps' detail and bars, and a whole share's percentage kept apart from its value
// (in the recorded apps too); the records on empty and full insights; the year group's texts and favourite
// sound.
#include "theme/Theme.h"
#include "stats-ui/FavouriteSoundRow.h"
#include "stats-ui/HeatMap.h"
#include "stats-ui/HeatMapGroup.h"
#include "stats-ui/RecordCell.h"
#include "stats-ui/RecordedAppsGroup.h"
#include "stats-ui/RecordsGroup.h"
#include "stats-ui/ShareRow.h"
#include "stats-ui/TopAppsGroup.h"
#include "stats-ui/YearGroup.h"
#include "stats-ui/YearRow.h"
#include "theme/RowDivider.h"
#include "theme/TextLabel.h"
#include "StatsViewFixture.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

using InsightGroupsTest = StatsViewFixture;

// Insights with a heat map whose busiest cell is Tuesday (row 1, Monday first) at 2 PM.
StatsInsights heat()
{
    // Row 1 is Tuesday, since the rows start on Monday.
    StatsInsights insights;
    insights.heatRows = {"M", "T", "W", "T", "F", "S", "S"};
    insights.heatRowNames = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    insights.heat[1][14] = 1234;
    // A single click at Monday 12 AM gives the grid a second non-empty cell, far below the peak.
    insights.heat[0][0] = 1;
    insights.heatPeak = 1234;
    insights.heatDays = 20;
    // The busiest slot repeats the peak cell (row 1, hour 14, 1234 clicks).
    insights.busiestSlot = StatsInsights::Slot {1, 14, 1234};
    return insights;
}

// The row drawn over its group's box, as the group shows it.
QImage drawRow(const ShareRow::Content &content, int width, ColorScheme scheme)
{
    // The box colour over the pane background is filled in first, and the row is rendered with
    // DrawChildren only. The row's own background is therefore not painted, and the image matches
    // the row as it sits in its group.
    ShareRow row(content);
    row.resize(width, row.sizeHint().height());
    QImage image(row.size(), QImage::Format_RGB32);
    image.fill(over(Theme::box().resolve(scheme), Theme::paneBackground().resolve(scheme)));
    row.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool differs(const QColor &a, const QColor &b)
{
    // Colours differ only when their channel differences add up to more than 60. Faint
    // antialiasing and rounding are ignored, and text ink is caught.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
}

void moveTo(QWidget *widget, const QPointF &at)
{
    // A move with no button held is a plain hover.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

TEST_F(InsightGroupsTest, HeatMapDetailColoursAndTexts)
{
    const struct
    {
        qint64 days;
        const char *detail;
    } details[] = {{0, nullptr}, {1, "Today"}, {2, "Last 2 days"}, {13, "Last 13 days"}, {14, "Last 2 weeks"},
        {20, "Last 2 weeks"}, {21, "Last 3 weeks"}};
    for (const auto &d : details) {
        SCOPED_TRACE(d.days);
        EXPECT_EQ(HeatMapGroup::detail(d.days), d.detail ? std::optional(QString::fromLatin1(d.detail)) : std::nullopt);
    }

    EXPECT_NEAR(HeatMap::heatColour(1, 10000).light().alphaF(), 0.1486, 0.001);
    EXPECT_NEAR(HeatMap::heatColour(10000, 10000).light().alphaF(), 1.0, 0.001);
    // A zero count, or a zero peak (which would otherwise be a division by zero), gives the faint
    // base colour at 5% opacity.
    EXPECT_EQ(HeatMap::heatColour(0, 10000), Theme::primary().withOpacity(0.05));
    EXPECT_EQ(HeatMap::heatColour(5, 0), Theme::primary().withOpacity(0.05));
    // These are the legend's four steps: a quarter, half, three quarters and all of the peak.
    const double legend[] = {0.57, 0.748, 0.885, 1.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(HeatMap::heatColour((i + 1) * 25, 100).light().alphaF(), legend[i], 0.002);

    const StatsInsights insights = heat();
    // Hour 0 is written as 12 AM.
    EXPECT_EQ(HeatMap::tooltip(insights, 0, 0), QStringLiteral("Monday, 12 AM: 1 click"));
    EXPECT_EQ(HeatMap::tooltip(insights, 2, 3), QStringLiteral("Wednesday, 3 AM: 0 clicks"));
    EXPECT_EQ(HeatMap::tooltip(insights, 1, 14), QStringLiteral("Tuesday, 2 PM: 1,234 clicks"));
    EXPECT_EQ(HeatMapGroup::busiestLine(insights), QStringLiteral("Busiest: Tuesdays, 2 PM–3 PM"));
    EXPECT_EQ(HeatMap::spokenSummary(insights), QStringLiteral("When you click: busiest on Tuesdays at 2 PM"));
    EXPECT_EQ(HeatMap::spokenSummary(StatsInsights()), QStringLiteral("When you click: nothing yet"));
    StatsInsights late = insights;
    late.busiestSlot->hour = 23;
    // An hour range that starts at 11 PM ends at 12 AM instead of a 24th hour.
    EXPECT_EQ(HeatMapGroup::busiestLine(late), QStringLiteral("Busiest: Tuesdays, 11 PM–12 AM"));

    HeatMapGroup group(false);
    group.resize(440, group.sizeHint().height());
    // The group is shown so that `isVisible` reflects what the group chose.
    group.show();
    // An empty heat map (peak of zero) shows only the placeholder.
    EXPECT_TRUE(group.placeholder()->isVisible()) << "no peak: the placeholder alone";
    EXPECT_FALSE(group.heatMap()->isVisible());
    group.setInsights(insights);
    EXPECT_FALSE(group.placeholder()->isVisible());
    EXPECT_TRUE(group.heatMap()->isVisible());
}

TEST_F(InsightGroupsTest, HeatMapOutlinesOneCellAtATime)
{
    HeatMap map(false);
    map.resize(400, map.sizeHint().height());
    map.setInsights(heat());
    // The hovered cell is reported as "row:hour".
    moveTo(&map, map.cellRect(1, 14).center());
    EXPECT_EQ(map.hovered(), QStringLiteral("1:14"));
    moveTo(&map, map.cellRect(2, 15).center());
    EXPECT_EQ(map.hovered(), QStringLiteral("2:15"));
    moveTo(&map, QPointF(1, 1)); // over the row labels
    EXPECT_FALSE(map.hovered());
    moveTo(&map, map.cellRect(0, 0).center());
    // A leave clears the hover, even when the pointer was last over a cell.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&map, &leave);
    EXPECT_FALSE(map.hovered());

    HeatMap still(true);
    still.resize(400, still.sizeHint().height());
    still.setInsights(heat());
    moveTo(&still, still.cellRect(1, 14).center());
    EXPECT_FALSE(still.hovered()) << "a snapshot draws no outline";
}

TEST_F(InsightGroupsTest, TopAppsDetailAndBars)
{
    const QDateTime now(QDate(2026, 3, 31), QTime(12, 0), Qt::UTC);
    // 29 days is 2505600 s. One second less than that, the first recorded time is after noon on 2
    // March, so the detail names that date. At exactly 29 days, the detail falls back to the
    // 30-day window.
    EXPECT_EQ(TopAppsGroup::detail(now.addSecs(-2505599), now), QStringLiteral("Since Mar 2"));
    EXPECT_EQ(TopAppsGroup::detail(now.addSecs(-2505600), now), QStringLiteral("Last 30 days"));
    EXPECT_EQ(TopAppsGroup::detail(std::nullopt, now), QStringLiteral("Last 30 days"));
    // A zero or negative share draws a bar as wide as it is high. A share of 0.5 gives half the
    // width, and a share of 3 is held to the full 200.
    EXPECT_EQ(ShareRow::barWidth(200, 0), ShareRow::kBarHeight);
    EXPECT_EQ(ShareRow::barWidth(200, -1), ShareRow::kBarHeight);
    EXPECT_EQ(ShareRow::barWidth(200, 0.5), 100);
    EXPECT_EQ(ShareRow::barWidth(200, 3), 200);

    StatsInsights insights;
    insights.topApps = {{QStringLiteral("org.example.Editor"), 29}, {QStringLiteral("org.example.Mail"), 4}};
    // The percentages come from the counts over the total: 29 of 100 and 4 of 100.
    insights.topAppsTotal = 100;
    TopAppsGroup group;
    group.setInsights(insights, now);
    ASSERT_EQ(group.rows().size(), 2);
    EXPECT_EQ(group.rows().at(0)->percentText(), QStringLiteral("29%")) << "taken from the whole numbers";
    EXPECT_EQ(group.rows().at(1)->percentText(), QStringLiteral("4%"));
    // The bar's fill is measured against the top app, not the total: 29 is the largest count, so
    // the fill is 1.0, not 0.29.
    EXPECT_DOUBLE_EQ(group.rows().at(0)->content().fill, 1.0);
    // The group is never shown, so visibility is checked relative to the group itself.
    EXPECT_FALSE(group.placeholder()->isVisibleTo(&group));
    // Empty insights remove every row and bring back the placeholder.
    group.setInsights(StatsInsights(), now);
    EXPECT_TRUE(group.rows().isEmpty());
    EXPECT_TRUE(group.placeholder()->isVisibleTo(&group));
}

TEST_F(InsightGroupsTest, RecordsOnEmptyAndFullInsights)
{
    RecordsGroup group;
    // With no insights, value cells show an en dash and "Nothing yet", while the streak shows "0
    // days".
    EXPECT_EQ(group.bestDay()->value(), QStringLiteral("–"));
    EXPECT_EQ(group.bestDay()->detail(), QStringLiteral("Nothing yet"));
    EXPECT_EQ(group.bestHour()->value(), QStringLiteral("–"));
    EXPECT_EQ(group.bestHour()->detail(), QStringLiteral("Nothing yet"));
    EXPECT_EQ(group.streak()->value(), QStringLiteral("0 days"));
    EXPECT_EQ(group.streak()->detail(), QStringLiteral("Days with 50+ clicks"));
    EXPECT_EQ(group.perHour()->value(), QStringLiteral("–"));
    EXPECT_EQ(group.perHour()->detail(), QStringLiteral("Nothing yet"));

    StatsInsights insights;
    insights.bestStreak = 1;
    group.setInsights(insights);
    // A best streak of exactly one day uses the singular.
    EXPECT_EQ(group.streak()->value(), QStringLiteral("1 day"));
    insights.bestStreak = 1200;
    insights.bestDay = StatsInsights::DayRecord {QDateTime(QDate(2026, 2, 3), QTime(12, 0)), 1200};
    insights.bestHour = StatsInsights::HourRecord {QDateTime(QDate(2026, 2, 3), QTime(12, 0)), 14, 300};
    insights.perActiveHour = 1200;
    group.setInsights(insights);
    // As with the streak tile, the streak is not grouped while counts are.
    EXPECT_EQ(group.streak()->value(), QStringLiteral("1200 days"));
    EXPECT_EQ(group.bestDay()->value(), QStringLiteral("1,200"));
    EXPECT_EQ(group.bestDay()->detail(), QStringLiteral("Tue, Feb 3"));
    // The hour record's detail is its date plus hour 14, written as 2 PM.
    EXPECT_EQ(group.bestHour()->detail(), QStringLiteral("Feb 3, 2 PM"));
    EXPECT_EQ(group.perHour()->value(), QStringLiteral("1,200"));
    EXPECT_EQ(group.perHour()->detail(), QStringLiteral("Clicks, last 30 days"));
}

TEST_F(InsightGroupsTest, YearGroupTextsAndFavouriteSound)
{
    StatsInsights insights;
    insights.year = 2026;
    YearGroup group;
    group.setInsights(insights);
    EXPECT_EQ(group.headline(), QStringLiteral("0 clicks 0 active days"));
    EXPECT_EQ(group.dragged()->value(), QStringLiteral("0 times"));
    EXPECT_EQ(group.dragged()->detail(), QStringLiteral("This year"));
    EXPECT_EQ(group.doubles()->value(), QStringLiteral("0"));
    EXPECT_FALSE(group.favourite()->isVisibleTo(&group)) << "no sound: no row";
    EXPECT_FALSE(group.favouriteDivider()->isVisibleTo(&group)) << "and no divider";

    insights.yearCounts.dragMillis = 500;
    // 500 ms shows as 0 s.
    EXPECT_EQ(YearGroup::dragDetail(insights.yearCounts), QStringLiteral("0 s of dragging"));
    insights.allTime.scroll = 12345;
    insights.pointsPerNotch = 70.9;
    // The points per notch are shown without the fraction: 70.9 becomes 70.
    EXPECT_EQ(YearGroup::scrollDetail(insights), QStringLiteral("Estimate: 12,345 notches at ~70 pt each"));
    insights.yearActiveDays = 1;
    insights.yearCounts.left = 12345;
    // The favourite is the single sound. Its share of 0.426 shows as 43%, and the "custom" sound
    // is named "Your own sound".
    insights.sounds = {{QStringLiteral("custom"), 426, 0.426}};
    insights.soundsTotal = 1000;
    group.setInsights(insights);
    EXPECT_EQ(group.headline(), QStringLiteral("12,345 clicks 1 active day"));
    EXPECT_TRUE(group.favourite()->isVisibleTo(&group));
    EXPECT_EQ(group.favourite()->nameText(), QStringLiteral("Your own sound"));
    EXPECT_EQ(group.favourite()->shareText(), QStringLiteral("43%"));
    EXPECT_EQ(FavouriteSoundRow::swatch(QStringLiteral("custom")), Theme::system(Theme::SystemColor::Gray));
    // Otherwise, a sound id with no profile of its own is title-cased word by word.
    EXPECT_EQ(FavouriteSoundRow::name(QStringLiteral("old sound")), QStringLiteral("Old Sound"));
    EXPECT_EQ(FavouriteSoundRow::name(QStringLiteral("retro")), QStringLiteral("Beige")) << "a profile's own name";
    // This row is 57 of 200, a share of 0.285 that lands on the half at 28.5%.
    group.favourite()->set({QStringLiteral("old sound"), 57, 0.285}, 200);
    EXPECT_EQ(group.favourite()->shareText(), QStringLiteral("29%")) << "an exact half rounds up";
}

// Every click (or every recorded second) in one app: the value, then the desktop's default spacing, then
// "100%" in its column, in both groups that rank apps and in both appearances. The groups are kept as pictures.
TEST_F(InsightGroupsTest, AWholeShareKeepsItsPercentageApartFromTheValue)
{
    const QDateTime now(QDate(2026, 3, 4), QTime(12, 0), Qt::UTC);
    // The same check runs in both colour schemes, since either can make faint ink fall under the
    // colour threshold.
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        const char *schemeName = scheme == ColorScheme::Dark ? "dark" : "light";
        SCOPED_TRACE(schemeName);
        Appearance::shared().overrideColorScheme(scheme);
        StatsInsights insights;
        insights.topApps = {{QStringLiteral("org.example.Editor"), 2}};
        // Both the count and the total are 2, so the app's share is exactly 100%.
        insights.topAppsTotal = 2;
        TopAppsGroup top;
        top.setInsights(insights, now);
        StatsInsights::Recording recording;
        recording.totals.apps.insert(QStringLiteral("org.example.Editor"), 60);
        recording.topApps = {{QStringLiteral("org.example.Editor"), 60}};
        RecordedAppsGroup recorded;
        recorded.setRecording(recording);
        // Both groups expose their rows through `ShareListGroup`, so one loop checks both.
        for (ShareListGroup *group : std::initializer_list<ShareListGroup *> {&top, &recorded}) {
            ASSERT_EQ(group->rows().size(), 1);
            ShareRow::Content content = group->rows().at(0)->content();
            EXPECT_EQ(group->rows().at(0)->percentText(), QStringLiteral("100%"));
            SCOPED_TRACE(content.value.toStdString());

            // The value's ink is where the row differs from the same row without a value; the percentage's
            // is the ink of that row along the value's lines, from the value's first column on.
            const int width = 391; // the settings window's pane, less the column's padding
            const QImage with = drawRow(content, width, scheme);
            // Clearing the value makes the rendered rows differ only by the value's ink.
            content.value.clear();
            const QImage without = drawRow(content, width, scheme);
            // The box colour is sampled at the middle of the top pixel row of the row without a
            // value.
            const QColor box = without.pixelColor(width / 2, 0);
            // `top_` has an underscore because `top` already names the top apps group.
            int valueLeft = width, valueRight = -1, top_ = with.height(), bottom = -1;
            for (int y = 0; y < with.height(); ++y) {
                for (int x = 0; x < width; ++x) {
                    if (differs(with.pixelColor(x, y), without.pixelColor(x, y))) {
                        valueLeft = std::min(valueLeft, x);
                        valueRight = std::max(valueRight, x);
                        top_ = std::min(top_, y);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            ASSERT_GE(valueRight, 0) << "the value shows";
            int percentLeft = width, percentRight = -1;
            // Only the pixel rows the value occupies are scanned, from its left edge to the row's
            // right edge. Any ink there, in the row without a value, is the percentage.
            for (int y = top_; y <= bottom; ++y) {
                for (int x = valueLeft; x < width; ++x) {
                    if (differs(without.pixelColor(x, y), box)) {
                        percentLeft = std::min(percentLeft, x);
                        percentRight = std::max(percentRight, x);
                    }
                }
            }
            ASSERT_GE(percentRight, 0) << "the percentage shows";
            // The required gap is the desktop style's default horizontal spacing.
            const int spacing = group->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
            // The gap is counted in blank columns between the value's last ink column and the
            // percentage's first.
            EXPECT_GE(percentLeft - valueRight - 1, spacing) << "the value and the percentage stay apart";
            // The percentage must stay within 12 px of the row's right edge.
            EXPECT_LE(percentRight, width - 12) << "the percentage keeps the row's padding";
        }

        // Pictures are saved only when the variable names a non-empty folder, one file per group
        // and scheme.
        if (const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS"); !folder.isEmpty()) {
            for (const auto &[group, name] :
                {std::pair<QWidget *, const char *> {&top, "top-apps"}, {&recorded, "recorded-apps"}}) {
                // Each group is resized to the pane width before its picture is taken.
                group->resize(391, group->sizeHint().height());
                const QImage image = onPane(*group, scheme);
                image.save(folder
                    + QStringLiteral("/stats-%1-100-percent-%2.png")
                          .arg(QLatin1String(name), QLatin1String(schemeName)));
            }
        }
    }
}
