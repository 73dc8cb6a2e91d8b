// StyledDateFormat.cpp: ICU's date formatter in the chosen styles, one kept per locale, styles and zone (making
// one loads the locale's data, far dearer than formatting).
#include "base/StyledDateFormat.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <QHash>

#include <memory>

namespace StyledDateFormat {

namespace {

    icu::DateFormat::EStyle icuStyle(Style style)
    {
        // Style::None, and any value outside the enum, maps to kNone, which leaves that part out.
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
    // Both parts left out would give ICU nothing to write, so that case is empty without building
    // a formatter.
    if (!instant.isValid() || (dateStyle == Style::None && timeStyle == Style::None))
        return {};
    const QByteArray zoneID = zone.isValid() ? zone.id() : QByteArrayLiteral("UTC");
    // A Medium date with a Short time in Berlin keys as "en_US|2|1|Europe/Berlin", using the enum
    // values None 0, Short 1, Medium 2 and Long 3.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(locale.name())
                            .arg(int(dateStyle))
                            .arg(int(timeStyle))
                            .arg(QString::fromUtf8(zoneID));
    // Formatters stay for the program's life, one per key. The shared_ptr keeps the local copy
    // valid whatever the hash does.
    static QHash<QString, std::shared_ptr<icu::DateFormat>> s_formatters;
    // value() returns an empty pointer for an unknown key, which triggers creation below.
    std::shared_ptr<icu::DateFormat> formatter = s_formatters.value(key);
    if (!formatter) {
        // Qt's "en_US" is also ICU's name for the locale.
        const icu::Locale icuLocale(locale.name().toUtf8().constData());
        formatter.reset(icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), icuLocale));
        // A failed creation is not cached, so the next call with the same key tries again.
        if (!formatter)
            return {};
        const QString zoneName = QString::fromUtf8(zoneID);
        // The zone is fixed when the formatter is made, which is why the zone id is part of the
        // key.
        formatter->adoptTimeZone(icu::TimeZone::createTimeZone(
            icu::UnicodeString(reinterpret_cast<const char16_t *>(zoneName.utf16()), int32_t(zoneName.size()))));
        s_formatters.insert(key, formatter);
    }
    icu::UnicodeString text;
    // The cached formatter is reused and unguarded; this works only while every caller is on one
    // thread.
    formatter->format(UDate(instant.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length())
        .replace(QChar(0x202F), QLatin1Char(' '));
}

} // namespace StyledDateFormat
