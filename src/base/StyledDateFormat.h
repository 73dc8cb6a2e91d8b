// StyledDateFormat.h: dates and clock times in a locale's own short, medium or long style ("Dec 14, 2026",
// "3:41 PM"), as the desktop's date formatter writes them; Qt's formats have no medium style, so ICU's
// formatter writes them. Main thread only.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace StyledDateFormat {

enum class Style {
    None, // the part is left out
    Short,
    Medium,
    Long,
};

// The instant in `zone` as `locale` writes its date and time in these styles (both None: empty). The narrow
// no-break space some locales put before "AM"/"PM" becomes a plain space. Empty when it can't be formatted.
QString format(
    const QDateTime &instant, Style dateStyle, Style timeStyle, const QLocale &locale, const QTimeZone &zone);

} // namespace StyledDateFormat
