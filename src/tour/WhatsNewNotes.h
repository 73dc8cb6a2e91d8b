// WhatsNewNotes.h: the release notes shipped as "WhatsNew.json" among the resources, decoded strictly: any
// missing key, wrong type, unknown kind or a changelog address that is not an absolute http or https URL
// rejects the whole file, with the reason. Also the notes' questions: the release of a version, the web
// address of its changelog entry, and the order of version strings. Pure logic on QtCore.
#pragma once

#include "base/Expected.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

struct WhatsNewNotes
{
    enum class Kind { New, Improved, Fixed };

    struct Item
    {
        Kind kind = Kind::New;
        QString title;
        QString body;
        std::optional<QString> symbol;
    };

    struct Release
    {
        QString version;
        std::optional<QString> date;
        QString summary;
        bool released = false;
        QList<Item> items;
    };

    QUrl changelogURL;
    QList<Release> releases;

    // The notes in `json`, or the reason they can't be read.
    static Expected<WhatsNewNotes> decode(const QByteArray &json);
    // The shipped file, read afresh: none when it is missing or unreadable (silently), or when it does not
    // decode (then one error line in the log).
    static std::optional<WhatsNewNotes> load(const QString &path);

    // The first release, in file order, whose version is exactly `version`.
    std::optional<Release> release(const QString &version) const;
    // The changelog address with its fragment set to "v" + version; the address itself when that does not
    // make a valid reference (a version with a space).
    QUrl pageURL(const QString &version) const;

    // Whether version `a` orders strictly before `b`: runs of digits compare by value, other characters by
    // code, and a string that ends first is the smaller.
    static bool versionBefore(const QString &a, const QString &b);
    // The stored form of a kind ("new", "improved", "fixed").
    static QString kindName(Kind kind);
};
