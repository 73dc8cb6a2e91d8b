// StatsFormat.cpp: compact counts and locale-grouped numbers.
#include "stats/StatsFormat.h"

#include <QLocale>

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
    return QStringLiteral("%1M").arg(n / 1'000'000);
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

} // namespace StatsFormat
