// StyledDateFormat.cpp: ICU's date formatter in the chosen styles.
#include "platform/StyledDateFormat.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace StyledDateFormat {

namespace {

    // Style::None, and any value the switch doesn't match, gives kNone, with which ICU leaves that
    // half (date or time) out.
    icu::DateFormat::EStyle icuStyle(Style style)
    {
        switch (style) {
        case Style::Short:
            return icu::DateFormat::kShort;
        case Style::Medium:
            return icu::DateFormat::kMedium;
        case Style::Long:
            return icu::DateFormat::kLong;
        case Style::None:
            break;
        }
        return icu::DateFormat::kNone;
    }

} // namespace

QString format(const QDateTime &instant, Style dateStyle, Style timeStyle, const QLocale &locale, const QTimeZone &zone)
{
    // An empty string also comes back when ICU can't make a formatter for the locale and styles.
    if (!instant.isValid() || (dateStyle == Style::None && timeStyle == Style::None))
        return {};
    // Qt's "en_US" is also ICU's name for the locale.
    const icu::Locale icuLocale(locale.name().toUtf8().constData());
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), icuLocale));
    if (!formatter)
        return {};
    // A zone that is not valid falls back to UTC; Qt's zone ids are IANA names, which is how ICU
    // looks up its zones.
    const QByteArray zoneID = zone.isValid() ? zone.id() : QByteArrayLiteral("UTC");
    const QString zoneName = QString::fromUtf8(zoneID);
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(
        icu::UnicodeString(reinterpret_cast<const char16_t *>(zoneName.utf16()), int32_t(zoneName.size()))));
    icu::UnicodeString text;
    // UDate is milliseconds since the epoch as a double, the same count Qt gives.
    formatter->format(UDate(instant.toMSecsSinceEpoch()), text);
    // ICU's text may hold U+202F, a narrow no-break space, in some locales' patterns; it is turned
    // into an ordinary space.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length())
        .replace(QChar(0x202F), QLatin1Char(' '));
}

} // namespace StyledDateFormat
