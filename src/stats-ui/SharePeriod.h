// SharePeriod.h: the period a share image covers, with the text it is stored and named by.
#pragma once

#include <QString>

#include <optional>

enum class SharePeriod {
    Week, // the current calendar week so far
    AllTime, // everything counted
};

namespace SharePeriods {

inline QString text(SharePeriod period)
{
    return period == SharePeriod::Week ? QStringLiteral("week") : QStringLiteral("allTime");
}

inline std::optional<SharePeriod> fromText(const QString &text)
{
    if (text == QLatin1String("week"))
        return SharePeriod::Week;
    if (text == QLatin1String("allTime"))
        return SharePeriod::AllTime;
    return std::nullopt;
}

} // namespace SharePeriods
