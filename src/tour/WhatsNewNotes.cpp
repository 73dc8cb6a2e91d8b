// WhatsNewNotes.cpp: strict decoding of the release notes and the version order.
#include "tour/WhatsNewNotes.h"

#include "base/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// Reads one object's keys, remembering the first fault with where it was.
class Reader
{
public:
    // Every Reader over one decode shares the caller's error string, so the first fault anywhere
    // is the one reported.
    Reader(const QJsonObject &object, QString where, QString *error)
        : m_object(object)
        , m_where(std::move(where))
        , m_error(error)
    {
    }

    QString string(const char *key)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            fail(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
        else if (!v.isString())
            fail(QStringLiteral("\"%1\" is not a string").arg(QLatin1String(key)));
        // The value is returned even after a fault, as an empty string, so callers can read every
        // key and check failed() once.
        return v.toString();
    }

    std::optional<QString> optionalString(const char *key)
    {
        const QJsonValue v = value(key);
        // An absent or null key is not a fault here; only a value of the wrong type is.
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!v.isString()) {
            fail(QStringLiteral("\"%1\" is not a string").arg(QLatin1String(key)));
            return std::nullopt;
        }
        return v.toString();
    }

    bool boolean(const char *key)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            fail(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
        else if (!v.isBool())
            fail(QStringLiteral("\"%1\" is not a boolean").arg(QLatin1String(key)));
        return v.toBool();
    }

    QJsonArray array(const char *key)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            fail(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
        else if (!v.isArray())
            fail(QStringLiteral("\"%1\" is not an array").arg(QLatin1String(key)));
        return v.toArray();
    }

    void fail(const QString &what)
    {
        // Only the first fault is kept; with a location it reads, for example, "missing "title" in
        // releases[2].items[0]".
        if (m_error->isEmpty())
            *m_error = m_where.isEmpty() ? what : what + QStringLiteral(" in ") + m_where;
    }

    bool failed() const { return !m_error->isEmpty(); }

private:
    QJsonValue value(const char *key) const { return m_object.value(QLatin1String(key)); }

    QJsonObject m_object;
    QString m_where;
    QString *m_error;
};

std::optional<WhatsNewNotes::Kind> kindFromName(const QString &name)
{
    // Matches only the exact lowercase names that kindName gives, so "New" or "feature" returns
    // none.
    for (WhatsNewNotes::Kind kind :
        {WhatsNewNotes::Kind::New, WhatsNewNotes::Kind::Improved, WhatsNewNotes::Kind::Fixed})
        if (WhatsNewNotes::kindName(kind) == name)
            return kind;
    return std::nullopt;
}

} // namespace

QString WhatsNewNotes::kindName(Kind kind)
{
    switch (kind) {
    case Kind::New:
        return QStringLiteral("new");
    case Kind::Improved:
        return QStringLiteral("improved");
    case Kind::Fixed:
        return QStringLiteral("fixed");
    }
    // Reached only for a value outside the enum's three cases.
    return {};
}

Expected<WhatsNewNotes> WhatsNewNotes::decode(const QByteArray &json)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    // A parse fault names its byte offset and Qt's description; decoding then stops at once.
    if (parse.error != QJsonParseError::NoError)
        return Error {QStringLiteral("invalid JSON at offset %1: %2").arg(parse.offset).arg(parse.errorString())};
    if (!document.isObject())
        return Error {QStringLiteral("the top level is not an object")};

    QString error;
    WhatsNewNotes notes;
    Reader top(document.object(), QString(), &error);
    // Both keys are read before any check, so with both wrong the error names "changelogURL".
    const QString address = top.string("changelogURL");
    const QJsonArray releases = top.array("releases");
    if (!top.failed()) {
        // The address must be absolute, valid in strict mode, have a host and use http or https;
        // anything else fails the whole file.
        notes.changelogURL = QUrl(address, QUrl::StrictMode);
        const QString scheme = notes.changelogURL.scheme();
        if (!notes.changelogURL.isValid() || notes.changelogURL.isRelative() || notes.changelogURL.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            top.fail(QStringLiteral("\"changelogURL\" is not an http or https address"));
    }
    // The loop runs only while no error is recorded, so one bad release or item stops decoding
    // there.
    for (qsizetype r = 0; r < releases.size() && error.isEmpty(); ++r) {
        const QString where = QStringLiteral("releases[%1]").arg(r);
        if (!releases[r].isObject()) {
            error = where + QStringLiteral(" is not an object");
            break;
        }
        Reader in(releases[r].toObject(), where, &error);
        Release release;
        // Every field is read before anything is checked; a fault in any of them is caught by the
        // loop conditions and the final error check.
        release.version = in.string("version");
        release.date = in.optionalString("date");
        release.summary = in.string("summary");
        release.released = in.boolean("released");
        const QJsonArray items = in.array("items");
        for (qsizetype i = 0; i < items.size() && error.isEmpty(); ++i) {
            const QString itemWhere = where + QStringLiteral(".items[%1]").arg(i);
            if (!items[i].isObject()) {
                error = itemWhere + QStringLiteral(" is not an object");
                break;
            }
            Reader item(items[i].toObject(), itemWhere, &error);
            Item decoded;
            const QString kind = item.string("kind");
            decoded.title = item.string("title");
            decoded.body = item.string("body");
            decoded.symbol = item.optionalString("symbol");
            // Type faults in an item's keys are reported before an unknown kind, because the kind
            // name is checked only after all four keys were read.
            if (item.failed())
                break;
            const std::optional<Kind> known = kindFromName(kind);
            if (!known) {
                item.fail(QStringLiteral("unknown \"kind\" \"%1\"").arg(kind));
                break;
            }
            decoded.kind = *known;
            release.items.append(decoded);
        }
        // A partly decoded release may be appended, but any recorded error makes decode return
        // that error, so partial notes never reach a caller.
        notes.releases.append(release);
    }
    if (!error.isEmpty())
        return Error {error};
    return notes;
}

std::optional<WhatsNewNotes> WhatsNewNotes::load(const QString &path)
{
    QFile file(path);
    // Only a regular file is opened: the notes are read at start after an update, and the open of a named
    // pipe would wait for a writer, for ever without one.
    if (const QFileInfo info(file); info.exists() && !info.isFile()) {
        qCCritical(lcWhatsNew).noquote() << "WhatsNew.json unreadable: it is not a regular file";
        return std::nullopt;
    }
    // A missing or unreadable file returns none without logging.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Expected<WhatsNewNotes> notes = decode(file.readAll());
    if (!notes) {
        qCCritical(lcWhatsNew).noquote() << "WhatsNew.json unreadable:" << notes.error().message;
        return std::nullopt;
    }
    return *notes;
}

std::optional<WhatsNewNotes::Release> WhatsNewNotes::release(const QString &version) const
{
    // Versions must match exactly as strings; with duplicates, the first one listed wins.
    for (const Release &r : releases)
        if (r.version == version)
            return r;
    return std::nullopt;
}

QUrl WhatsNewNotes::pageURL(const QString &version) const
{
    // The fragment "#v" plus the version, resolved against the changelog address, replaces only
    // the fragment: version 1.2 gives the changelog page with #v1.2.
    const QUrl reference(QStringLiteral("#v") + version, QUrl::StrictMode);
    // Spaces are refused as well as strings that strict mode rejects, and either case falls back
    // to the changelog page itself.
    if (!reference.isValid() || version.contains(QLatin1Char(' ')))
        return changelogURL;
    return changelogURL.resolved(reference);
}

bool WhatsNewNotes::versionBefore(const QString &a, const QString &b)
{
    // Only ASCII digits make numbers: another script's digit ("١") compared by value with "10" but by code
    // with a letter, which left the order without transitivity.
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0, j = 0;
    // Walks both strings at once, comparing digit runs by number and other characters one at a
    // time; for example, "1.9" is before "1.10" because the run 9 is shorter than 10.
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compare the runs by value: skip leading zeros, then the longer run is larger, else digit by digit.
            qsizetype ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            qsizetype si = i, sj = j;
            // Leading zeros are skipped but the last digit is kept, so "000" counts as "0" and
            // "1.02" equals "1.2".
            while (si < ei - 1 && a[si] == QLatin1Char('0'))
                ++si;
            while (sj < ej - 1 && b[sj] == QLatin1Char('0'))
                ++sj;
            // After the zeros are skipped, the run with more digits is larger, so 100 is after 99
            // without converting either to a number.
            if (ei - si != ej - sj)
                return ei - si < ej - sj;
            for (; si < ei; ++si, ++sj)
                if (a[si] != b[sj])
                    return a[si] < b[sj];
            i = ei;
            j = ej;
            continue;
        }
        // Any other pair, including a digit against a letter, is ordered by UTF-16 code unit.
        if (a[i] != b[j])
            return a[i].unicode() < b[j].unicode();
        ++i;
        ++j;
    }
    // With one string a prefix of the other, the shorter one is earlier: "1.2" is before "1.2.1",
    // and equal strings give false, so no version is before itself.
    return a.size() - i < b.size() - j;
}
