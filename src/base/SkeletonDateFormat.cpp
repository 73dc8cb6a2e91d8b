// SkeletonDateFormat.cpp: ICU's pattern generator and date formatter, with the patterns cached per locale
// and skeleton (making a generator loads the locale's data, far dearer than formatting).
#include "base/SkeletonDateFormat.h"

#include <QHash>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace SkeletonDateFormat {

namespace {

    icu::UnicodeString toICU(const QString &text)
    {
        // QString holds UTF-16, so its buffer can be given to ICU as char16_t with an explicit
        // length; no terminator is needed.
        return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
    }

    QString fromICU(const icu::UnicodeString &text)
    {
        // The explicit length means the result never depends on a terminator in ICU's buffer.
        return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
    }

    // The locale's pattern for the skeleton, or empty.
    QString bestPattern(const QString &localeName, const QString &skeleton)
    {
        // The cache grows per locale and skeleton and is never cleared; it is unguarded, which is
        // why the functions are main-thread only.
        static QHash<QString, QString> s_patterns;
        // The key looks like "en_US|MMMd"; the '|' separator keeps locale and skeleton from
        // running together.
        const QString cacheKey = localeName + QLatin1Char('|') + skeleton;
        if (const auto found = s_patterns.constFind(cacheKey); found != s_patterns.cend())
            return *found;
        // Every failure below leaves the pattern empty, and that empty result is cached as well,
        // so a locale ICU can't serve is not reloaded on each call.
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale(localeName.toUtf8().constData());
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        QString pattern;
        if (U_SUCCESS(status) && generator) {
            const icu::UnicodeString best = generator->getBestPattern(toICU(skeleton), status);
            if (U_SUCCESS(status))
                pattern = fromICU(best);
        }
        s_patterns.insert(cacheKey, pattern);
        return pattern;
    }

} // namespace

QString format(const QDateTime &instant, const QString &skeleton, const QLocale &locale, const QTimeZone &zone)
{
    // An invalid instant has no milliseconds to format, so it yields empty before any ICU work.
    if (!instant.isValid())
        return {};
    // Qt's "en_US" is also ICU's name for the locale.
    const QString localeName = locale.name();
    const QString pattern = bestPattern(localeName, skeleton);
    if (pattern.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(localeName.toUtf8().constData());
    // Only the pattern is cached; the formatter itself is built on every call.
    icu::SimpleDateFormat formatter(toICU(pattern), icuLocale, status);
    if (U_FAILURE(status))
        return {};
    // An invalid zone has no id, so UTC is used instead.
    const QByteArray zoneID = zone.isValid() ? zone.id() : QByteArrayLiteral("UTC");
    // adoptTimeZone gives ownership of the new zone object to the formatter.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone(toICU(QString::fromUtf8(zoneID))));
    icu::UnicodeString text;
    // ICU's UDate counts milliseconds since the epoch, the same unit as toMSecsSinceEpoch.
    formatter.format(UDate(instant.toMSecsSinceEpoch()), text);
    // U+202F, the narrow no-break space, becomes a plain space.
    return fromICU(text).replace(QChar(0x202F), QLatin1Char(' '));
}

} // namespace SkeletonDateFormat
