// QuietApp.cpp: the JSON form of the quiet-app list.
#include "input/QuietApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Writes each app as a JSON object with the keys bundleID, name and mute, the mute as its case
// name from kQuietAppMuteNames, into one compact array in list order.
QByteArray QuietApp::encodeList(const QList<QuietApp> &apps)
{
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
    // Decoding is all or nothing: a parse error or a top level that is not an array rejects the
    // whole list.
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
        // An element that is not an object, lacks a field or holds a non-string value fails the
        // whole list rather than being skipped; extra keys are ignored.
        if (!id.isString() || !name.isString() || !mute.isString())
            return std::nullopt;
        const auto parsedMute = caseFromName(kQuietAppMuteNames, mute.toString());
        // An unknown mute name also fails the whole list.
        if (!parsedMute)
            return std::nullopt;
        apps.append(QuietApp {id.toString(), name.toString(), *parsedMute});
    }
    return apps;
}
