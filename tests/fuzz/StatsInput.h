// StatsInput.h: a statistics file as the statistics targets take it: the record the reader makes of it, the
// summary and insights the program computes from it on the record's last day (so its days fall in this week
// and the last, as a file in use does), in UTC or in a zone whose clocks change, and the checks of the forms
// its texts promise.
#pragma once

#include "stats/StatsCalendar.h"
#include "stats/StatsData.h"
#include "stats/StatsInsights.h"
#include "stats/StatsSummary.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

struct StatsInput
{
    StatsData data;
    StatsCalendar calendar;
    QDateTime now;
    StatsSummary summary;
    StatsInsights insights;

    static constexpr int kChartDays = 7;

    // The record in `bytes` with what is computed from it, or none when the reader refuses them (which it
    // must say why).
    static std::optional<StatsInput> read(const QByteArray &bytes);

    // The noon of the record's last readable day, else a fixed day.
    static QDateTime lastDay(const StatsData &data, const StatsCalendar &calendar);

    // Checks that a shown count holds no negative number and no word a number should be ("nan", "inf").
    static void checkCountText(const QString &text, const char *where);
};
