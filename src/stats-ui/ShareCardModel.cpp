// ShareCardModel.cpp: the texts and rules of the share image.
#include "stats-ui/ShareCardModel.h"

#include "stats-ui/FavouriteSoundRow.h"
#include "stats-ui/StatsApps.h"
#include "stats-ui/StatsCharts.h"
#include "stats-ui/StatsDates.h"
#include "stats/SaturatingSum.h"
#include "stats/StatsFormat.h"
#include "stats/StatsInsights.h"
#include "stats/StatsPercent.h"
#include "stats/StatsSummary.h"
#include "theme/Theme.h"

#include <algorithm>
#include <cmath>

namespace {

// The en dash for cells that have no figure.
const QString kDash = QStringLiteral("\u2013");

// A fixed colour for the streak cell, built once on the first call.
const DynamicColor &streakTint()
{
    static const DynamicColor s_color(QColor::fromRgbF(1.0f, 0.48f, 0.27f));
    return s_color;
}

const DynamicColor &lightBlue()
{
    static const DynamicColor s_color(QColor::fromRgbF(0.56f, 0.69f, 1.0f));
    return s_color;
}

// The streak cell shared by both kinds; only exactly 1 takes "day".
ShareCardModel::Cell streakCell(int streak)
{
    return {QStringLiteral("flame.fill"), streakTint(), QStringLiteral("Streak"),
        QString::number(streak) + (streak == 1 ? QStringLiteral(" day") : QStringLiteral(" days")), std::nullopt};
}

// Carries the application id as appIcon, so the card draws that application's icon in place of the
// symbol.
ShareCardModel::Cell topAppCell(const QString &id)
{
    return {QStringLiteral("app.fill"), Theme::system(Theme::SystemColor::Teal), QStringLiteral("Top app"),
        StatsApps::name(id), id};
}

// Bars of `numbers` against their peak (at least 1).
QList<ShareCardModel::Bar> barsOf(const QList<qint64> &numbers)
{
    // The peak starts at 1, so an empty or all-zero list gives zero-height bars instead of a
    // division by zero. For example, {2, 8, 4} becomes 0.25, 1 and 0.5.
    qint64 peak = 1;
    for (const qint64 n : numbers)
        peak = std::max(peak, n);
    QList<ShareCardModel::Bar> bars;
    for (const qint64 n : numbers)
        bars.append({QString(), double(n) / double(peak), false});
    return bars;
}

// A chart of days: each bar labelled with its weekday's initial, today highlighted.
template <typename Day, typename Value>
QList<ShareCardModel::Bar> dayBars(const QList<Day> &days, Value value, const StatsCalendar &calendar)
{
    // Heights are scaled first; the labels and the today highlight are then laid over the scaled
    // bars.
    QList<qint64> numbers;
    for (const Day &day : days)
        numbers.append(value(day));
    QList<ShareCardModel::Bar> bars = barsOf(numbers);
    for (int i = 0; i < days.size(); ++i) {
        bars[i].label = StatsCharts::initial(days[i].date, calendar);
        bars[i].highlight = days[i].isToday;
    }
    return bars;
}

void fillClicks(ShareCardModel &model, const StatsSummary &summary, const StatsInsights &insights, bool showApp,
    const StatsCalendar &calendar)
{
    const bool week = model.period == SharePeriod::Week;
    // The period picks one set of counts, which feeds the hero, the Scrolled cell and the
    // Double-clicks cell alike.
    const StatsCounts &counts = week ? summary.week : summary.allTime;
    const qint64 clicks = counts.clicks();
    model.hero = StatsFormat::number(clicks);
    // Exactly one click reads "click" in either period.
    model.heroUnit = clicks == 1 ? QStringLiteral("click")
        : week                   ? QStringLiteral("clicks this week")
                                 : QStringLiteral("clicks with Zinnet");
    if (week) {
        // A chip appears only when the change is at least 0.01 either way, so 0.004 shows no chip.
        // The arrow points up only for a positive change.
        if (insights.weekChange && std::abs(*insights.weekChange) >= 0.01) {
            const double change = *insights.weekChange;
            model.chip = ShareCardModel::Chip {StatsFormat::weekChange(change), change > 0};
        }
        model.chartTitle = QStringLiteral("Day by day");
        model.bars = dayBars(insights.weekDays, [](const StatsInsights::WeekDay &d) { return d.clicks; }, calendar);
    } else {
        // The subline appears only for all time, and only when a starting date is known.
        if (insights.since)
            model.subline = QStringLiteral("Since ") + StatsDates::longDate(*insights.since, calendar);
        model.chartTitle = QStringLiteral("When I click");
        model.bars = barsOf(insights.hourCurve);
        // max_element returns the first of equal peaks, so ties highlight the earliest hour. An
        // empty curve gives index 0 but no bars, so nothing is highlighted.
        const auto busiest = std::max_element(insights.hourCurve.begin(), insights.hourCurve.end());
        const qsizetype busiestHour = busiest == insights.hourCurve.end() ? 0 : busiest - insights.hourCurve.begin();
        for (int h = 0; h < model.bars.size(); ++h) {
            // Every sixth hour is labelled: 0, 6, 12 and 18 on the 24 bars.
            if (h % 6 == 0)
                model.bars[h].label = StatsDates::hour(h, calendar);
            model.bars[h].highlight = h == busiestHour;
        }
    }

    model.cells.append(streakCell(summary.streak));
    // The scroll count of the chosen period is turned into a length for StatsInsights::distance,
    // and the "≈" marks the figure as an estimate.
    model.cells.append({QStringLiteral("arrow.up.and.down"), Theme::system(Theme::SystemColor::Indigo),
        QStringLiteral("Scrolled"),
        QStringLiteral("≈ ")
            + StatsInsights::distance(insights.pointsPerNotch * double(counts.scroll) / 127.0 * 0.0254),
        std::nullopt});
    // Shows the dash when no busiest slot is known.
    model.cells.append({QStringLiteral("bolt.fill"), lightBlue(), QStringLiteral("Peak hour"),
        insights.busiestSlot ? StatsDates::hour(insights.busiestSlot->hour, calendar) : kDash, std::nullopt});
    // The fourth cell is the top app when showing it is allowed and one is known. Otherwise it is
    // the double-clicks when no sound is listed, or else the first listed sound's name and swatch.
    // Every branch appends exactly one cell, so the card always gets four.
    const std::optional<StatsAppCount> &topApp = week ? insights.weekTopApp : insights.allTimeTopApp;
    if (showApp && topApp) {
        model.cells.append(topAppCell(topApp->bundleID));
    } else if (insights.sounds.isEmpty()) {
        model.cells.append({QStringLiteral("cursorarrow.click.2"), Theme::system(Theme::SystemColor::Teal),
            QStringLiteral("Double-clicks"), StatsFormat::number(counts.doubles), std::nullopt});
    } else {
        const QString &id = insights.sounds.first().id;
        model.cells.append({QStringLiteral("speaker.wave.2.fill"), FavouriteSoundRow::swatch(id), QStringLiteral("Sound"),
            FavouriteSoundRow::name(id), std::nullopt});
    }
}

void fillRecording(ShareCardModel &model, const StatsInsights &insights, bool showApp, const StatsCalendar &calendar)
{
    const bool week = model.period == SharePeriod::Week;
    const StatsRecordingTotals &totals = insights.recording.totals;
    // The hero, subline and chart follow the period, while the Longest, Per minute and Microphone
    // cells always read the all-time totals.
    const qint64 count = week ? insights.recording.week.count : totals.count;
    const qint64 seconds = week ? insights.recording.week.seconds : totals.seconds;
    const qint64 clicks = week ? insights.recording.week.clicks : totals.clicks;
    model.hero = StatsFormat::duration(seconds);
    model.heroUnit = week ? QStringLiteral("recorded this week") : QStringLiteral("recorded with Zinnet");
    // Gives, for example, "3 recordings · 1,240 clicks on camera"; a single click is written out
    // as "1 click".
    model.subline = StatsFormat::recordings(count, StatsFormat::Digits::Grouped)
        + QStringLiteral(" \u00b7 ")
        + (clicks == 1 ? QStringLiteral("1 click") : StatsFormat::number(clicks) + QStringLiteral(" clicks"))
        + QStringLiteral(" on camera");
    if (week) {
        model.chartTitle = QStringLiteral("Day by day");
        // The week chart uses each weekday's recording seconds; all time uses the recording days
        // list.
        model.bars = dayBars(
            insights.weekDays, [](const StatsInsights::WeekDay &d) { return d.recordingSeconds; }, calendar);
    } else {
        model.chartTitle = QStringLiteral("Last 14 days");
        model.bars = dayBars(
            insights.recording.days, [](const StatsInsights::RecordingDay &d) { return d.value.seconds; }, calendar);
    }

    model.cells.append(streakCell(insights.recording.streak));
    model.cells.append({QStringLiteral("ruler"), Theme::system(Theme::SystemColor::Purple), QStringLiteral("Longest"),
        StatsFormat::duration(totals.longest), std::nullopt});
    QString perMinute = kDash;
    // Needs at least a minute of total recording; below that the cell keeps the dash. For example,
    // 1,200 clicks over 600 s is 1,200 / 10 = 120 clicks.
    if (totals.seconds >= 60) {
        perMinute = StatsFormat::number(StatsSum::rounded(double(totals.clicks) / (double(totals.seconds) / 60.0)))
            + QStringLiteral(" clicks");
    }
    model.cells.append({QStringLiteral("cursorarrow.click"), lightBlue(), QStringLiteral("Per minute"), perMinute,
        std::nullopt});
    // Without a shown top app, the fourth cell is the share of recordings with the microphone on,
    // out of the total count.
    if (showApp && !insights.recording.topApps.isEmpty()) {
        model.cells.append(topAppCell(insights.recording.topApps.first().bundleID));
    } else {
        model.cells.append({QStringLiteral("mic.fill"), Theme::system(Theme::SystemColor::Green),
            QStringLiteral("Microphone on"),
            QString::number(StatsPercent::rounded(totals.microphone, totals.count))
                + QStringLiteral("%"),
            std::nullopt});
    }
}

} // namespace

// The kind picks the filler; only the clicks filler reads the summary.
ShareCardModel ShareCardModel::make(ShareKind kind, SharePeriod period, const StatsSummary &summary,
    const StatsInsights &insights, bool showApp, const StatsCalendar &calendar)
{
    ShareCardModel model;
    model.kind = kind;
    model.period = period;
    if (kind == ShareKind::Clicks)
        fillClicks(model, summary, insights, showApp, calendar);
    else
        fillRecording(model, insights, showApp, calendar);
    return model;
}
