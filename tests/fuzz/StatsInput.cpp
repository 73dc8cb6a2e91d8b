// StatsInput.cpp: reading a statistics file as the statistics targets do, and the text checks.
#include "StatsInput.h"

#include "FuzzSupport.h"

#include "stats/StatsFile.h"
#include "stats/StatsStore.h"

#include <QRegularExpression>
#include <QTimeZone>

std::optional<StatsInput> StatsInput::read(const QByteArray &bytes)
{
    const Expected<StatsData> decoded = StatsFile::decode(bytes);
    if (!decoded) {
        FUZZ_CHECK(!decoded.error().message.isEmpty(), QStringLiteral("a refusal without a reason"));
        return std::nullopt;
    }
    // Half the inputs in a zone whose clocks change, so days of 23 and 25 hours come up.
    const QTimeZone zone = bytes.size() % 2 ? QTimeZone("Europe/Berlin") : QTimeZone::utc();
    const StatsCalendar calendar(zone, bytes.size() % 3 ? 2 : 1);
    const QDateTime now = lastDay(*decoded, calendar);
    return StatsInput {*decoded, calendar, now, StatsStore::summary(*decoded, now, calendar, kChartDays),
        StatsInsights::compute(*decoded, now, calendar, StatsInsights::kDefaultPointsPerNotch)};
}

QDateTime StatsInput::lastDay(const StatsData &data, const StatsCalendar &calendar)
{
    for (auto day = data.days.constEnd(); day != data.days.constBegin();) {
        --day;
        if (const std::optional<QDateTime> date = StatsStore::date(day.key(), calendar))
            return *date;
    }
    return QDateTime(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc());
}

void StatsInput::checkCountText(const QString &text, const char *where)
{
    // A minus before a digit, unless it joins two parts of a date ("2026-03").
    static const QRegularExpression negative(QStringLiteral("(^|[^0-9A-Za-z])[-\u2212][0-9]"));
    static const QRegularExpression notNumber(QStringLiteral("\\b(nan|inf)\\b"), QRegularExpression::CaseInsensitiveOption);
    FUZZ_CHECK(!negative.match(text).hasMatch() && !notNumber.match(text).hasMatch(),
        QStringLiteral("%1: \"%2\"").arg(QLatin1String(where), text));
}
