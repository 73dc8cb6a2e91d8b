// QuietApp.cpp: the JSON form of the quiet-app list and its edits.
#include "model/QuietApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray QuietApp::encodeList(const QList<QuietApp> &apps)
{
    // Entries go out in list order, each as an object with the three keys; the mute is written as
    // its case name, which decodeList reads back through the same table.
    QJsonArray array;
    for (const QuietApp &app : apps) {
        array.append(QJsonObject {
            {QStringLiteral("bundleID"), app.bundleID},
            {QStringLiteral("name"), app.name},
            {QStringLiteral("mute"), caseName(kQuietAppMuteNames, app.mute)},
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<QuietApp>> QuietApp::decodeList(const QByteArray &json)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Malformed JSON and any top-level value other than an array both make the whole value
    // unreadable.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<QuietApp> apps;
    for (const QJsonValue &value : doc.array()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject object = value.toObject();
        const QJsonValue id = object.value(QLatin1String("bundleID"));
        const QJsonValue name = object.value(QLatin1String("name"));
        const QJsonValue mute = object.value(QLatin1String("mute"));
        // A missing key reads as undefined, which isString rejects, so each entry must carry all
        // three keys as texts.
        if (!id.isString() || !name.isString() || !mute.isString())
            return std::nullopt;
        // The mute text must be one of the three case names; any other text rejects the whole
        // list, not just this entry.
        const auto parsedMute = caseFromName(kQuietAppMuteNames, mute.toString());
        if (!parsedMute)
            return std::nullopt;
        apps.append(QuietApp {id.toString(), name.toString(), *parsedMute});
    }
    return apps;
}

// The list is taken by value, so edits touch only this copy and the caller writes back what is
// answered.
std::optional<QList<QuietApp>> QuietApp::withMute(QList<QuietApp> apps, const QString &bundleID, Mute mute)
{
    for (QuietApp &app : apps) {
        if (app.bundleID == bundleID) {
            app.mute = mute;
            // Returns at the first match, so a later entry with the same id keeps its old mute.
            return apps;
        }
    }
    return std::nullopt;
}

std::optional<QList<QuietApp>> QuietApp::without(QList<QuietApp> apps, const QString &bundleID)
{
    // removeIf answers how many entries it removed; zero means the id was absent and nothing
    // should be written.
    if (apps.removeIf([&](const QuietApp &app) { return app.bundleID == bundleID; }) == 0)
        return std::nullopt;
    return apps;
}

std::optional<QList<QuietApp>> QuietApp::adding(QList<QuietApp> apps, const QuietApp &app)
{
    // std::as_const keeps this read-only loop from detaching the shared list before the append.
    for (const QuietApp &listed : std::as_const(apps)) {
        if (listed.bundleID == app.bundleID)
            return std::nullopt;
    }
    apps.append(app);
    return apps;
}
