// QuietApp.h: one quiet rule: an application (its identifier and display name) and what to silence in it.
// The settings keep the list as one JSON array of {"bundleID", "name", "mute"} objects.
#pragma once

#include "base/CaseNames.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

struct QuietApp {
    enum class Mute { Everything, Sounds, Ripples };

    QString bundleID;
    QString name;
    Mute mute = Mute::Everything;

    friend bool operator==(const QuietApp &, const QuietApp &) = default;

    // The JSON array of the list, compact.
    static QByteArray encodeList(const QList<QuietApp> &apps);
    // The list, or none when the data is not a JSON array of objects that each have the three keys as
    // texts with a known mute: one bad entry makes the whole value unreadable.
    static std::optional<QList<QuietApp>> decodeList(const QByteArray &json);

    // Edits of the list as the user makes them; each answers the whole new list to write back, or none when
    // there is nothing to change.
    // The first entry of `bundleID` silences `mute`; none when no entry has that id.
    static std::optional<QList<QuietApp>> withMute(QList<QuietApp> apps, const QString &bundleID, Mute mute);
    // Every entry of `bundleID` gone, the rest in their order; none when there was none.
    static std::optional<QList<QuietApp>> without(QList<QuietApp> apps, const QString &bundleID);
    // `app` appended with the mute it carries; none when its id is listed already.
    static std::optional<QList<QuietApp>> adding(QList<QuietApp> apps, const QuietApp &app);
};

inline constexpr std::array<CaseName<QuietApp::Mute>, 3> kQuietAppMuteNames {{
    {QuietApp::Mute::Everything, "everything"},
    {QuietApp::Mute::Sounds, "sounds"},
    {QuietApp::Mute::Ripples, "ripples"},
}};
