// SkeletonDateFormat.h: dates and clock times written the way a locale writes a chosen set of fields
// ("MMMd": day and abbreviated month; "j": the hour in the locale's 12- or 24-hour style). Qt formats only
// from full patterns, so the locale's best pattern for the fields comes from ICU. Main thread only.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace SkeletonDateFormat {

// The instant in `zone` as `locale` writes the fields of `skeleton`. The narrow no-break space some locales
// put before "AM"/"PM" becomes a plain space. Empty when the locale or the fields can't be formatted.
QString format(const QDateTime &instant, const QString &skeleton, const QLocale &locale, const QTimeZone &zone);

} // namespace SkeletonDateFormat
