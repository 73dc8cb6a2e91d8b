// StatsFormat.cpp: compact counts and locale-grouped numbers.
#include "stats/StatsFormat.h"

#include "stats/SaturatingSum.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace StatsFormat {

QString compact(qint64 count)
{
    const qint64 n = count < 0 ? 0 : count;
    if (n <= 999)
        return QString::number(n);
    if (n <= 9'999)
        return QStringLiteral("%1.%2k").arg(n / 1000).arg(n % 1000 / 100);
    if (n <= 999'999)
        return QStringLiteral("%1k").arg(n / 1000);
    if (n <= 9'999'999)
        return QStringLiteral("%1.%2M").arg(n / 1'000'000).arg(n % 1'000'000 / 100'000);
    return QStringLiteral("%1M").arg(std::min<qint64>(n / 1'000'000, 999));
}

QString number(qint64 value)
{
    // One locale for the process, as a shared formatter would be: made on first use and never changed.
    static const QLocale s_locale = [] {
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
        return locale;
    }();
    const QString text = s_locale.toString(value);
    return text.isEmpty() ? QString::number(value) : text;
}

QString recordings(qint64 count, Digits digits)
{
    return (digits == Digits::Grouped ? number(count) : QString::number(count))
        + (count == 1 ? QStringLiteral(" recording") : QStringLiteral(" recordings"));
}

QString weekChange(double change)
{
    // Past a hundredfold the figure says nothing more, and an edited file reaches 19 digits: it stops here.
    constexpr qint64 kLargestPercent = 9999;
    const qint64 percent = StatsSum::rounded(std::abs(change) * 100);
    const QString figure
        = percent > kLargestPercent ? QString::number(kLargestPercent) + QStringLiteral("+") : QString::number(percent);
    return (change > 0 ? QStringLiteral("↑ ") : QStringLiteral("↓ ")) + figure + QStringLiteral("% vs last week");
}

QString duration(qint64 seconds)
{
    const qint64 s = seconds < 0 ? 0 : seconds;
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    if (s < 3600)
        return QStringLiteral("%1 min").arg(s / 60);
    const qint64 minutes = s / 60 % 60;
    if (minutes == 0)
        return number(s / 3600) + QStringLiteral(" h");
    return QStringLiteral("%1 h %2 min").arg(number(s / 3600)).arg(minutes);
}

} // namespace StatsFormat
