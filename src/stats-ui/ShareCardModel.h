// ShareCardModel.h: every text, number and colour of one share image, built from what to show, the period,
// the published summary and insights and whether the top application may appear. The card only lays it out.
// A plain value; main thread only (it reads the locale, the calendar and the desktop's application names).
#pragma once

#include "stats-ui/ShareKind.h"
#include "stats-ui/SharePeriod.h"
#include "stats/StatsCalendar.h"
#include "theme/DynamicColor.h"

#include <QList>
#include <QString>

#include <optional>

struct StatsInsights;
struct StatsSummary;

struct ShareCardModel
{
    // One bar of the chart.
    struct Bar
    {
        QString label; // under the bar; may be empty
        double value = 0; // height as a fraction of the tallest bar, 0 to 1
        bool highlight = false; // today, or the busiest hour

        friend bool operator==(const Bar &, const Bar &) = default;
    };

    // One cell of the 2 × 2 grid.
    struct Cell
    {
        QString symbol;
        DynamicColor tint;
        QString label;
        QString value;
        std::optional<QString> appIcon; // the application id whose icon replaces the symbol (top app only)

        friend bool operator==(const Cell &, const Cell &) = default;
    };

    // The week-on-week change.
    struct Chip
    {
        QString text;
        bool up = false; // an increase
    };

    ShareKind kind = ShareKind::Clicks;
    SharePeriod period = SharePeriod::Week;
    QString hero;
    QString heroUnit;
    std::optional<Chip> chip;
    std::optional<QString> subline;
    QString chartTitle;
    QList<Bar> bars; // 7 week days, 14 recording days or 24 clock hours
    QList<Cell> cells; // always four

    static ShareCardModel make(ShareKind kind, SharePeriod period, const StatsSummary &summary,
        const StatsInsights &insights, bool showApp, const StatsCalendar &calendar = StatsCalendar::current());

    // The chart title and the chip's direction follow from the compared fields and are left out.
    friend bool operator==(const ShareCardModel &a, const ShareCardModel &b)
    {
        const auto chipText = [](const ShareCardModel &m) { return m.chip ? std::optional(m.chip->text) : std::nullopt; };
        return a.kind == b.kind && a.period == b.period && a.hero == b.hero && a.heroUnit == b.heroUnit
            && chipText(a) == chipText(b) && a.subline == b.subline && a.bars == b.bars && a.cells == b.cells;
    }
};
