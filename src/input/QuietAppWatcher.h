// QuietAppWatcher.h: answers, for one pointer position, what the quiet-app rules silence now: the rule
// of the application in front merged with the rule of the application whose window lies under the
// pointer. Two bounded caches (window -> owner process, process -> application) keep window lookups off
// the common path, and with no rules nothing is asked at all. Owned by the application; main thread.
#pragma once

#include "model/QuietApp.h"
#include "platform/DesktopWindows.h"

#include <QHash>
#include <QList>
#include <QPointF>

#include <optional>

class QuietAppWatcher
{
public:
    struct Mute {
        bool sounds = false;
        bool ripples = false;
        friend bool operator==(const Mute &, const Mute &) = default;
    };

    static constexpr int kWalkLimit = 6; // windows looked at under the pointer
    static constexpr int kOwnerCacheLimit = 256; // the cache is emptied when it holds more
    static constexpr int kAppCacheLimit = 64;

    // `windows` must outlive the watcher; `ownPID` is the program's own process id.
    QuietAppWatcher(DesktopWindows &windows, qint64 ownPID);

    const QList<QuietApp> &apps() const { return m_apps; }
    // Replaces the rules; when one identifier is listed twice, the first entry's mute wins.
    void setApps(const QList<QuietApp> &apps);

    // What to silence at `at` (global logical pixels, top-left origin; none: where the pointer is now).
    Mute mute(std::optional<QPointF> at = std::nullopt);

    int cachedOwners() const { return int(m_ownerPIDs.size()); }
    int cachedApps() const { return int(m_appIDs.size()); }

private:
    void merge(Mute &mute, const std::optional<QString> &appID) const;
    // The application of a window: none when the window is gone, unreadable or names none.
    std::optional<QString> appOf(DesktopWindows::WindowId window, qint64 pid);
    std::optional<qint64> ownerOf(DesktopWindows::WindowId window);

    DesktopWindows &m_windows;
    qint64 m_ownPID;
    QList<QuietApp> m_apps;
    QHash<QString, QuietApp::Mute> m_byID;
    QHash<qint64, QString> m_appIDs;
    QHash<DesktopWindows::WindowId, qint64> m_ownerPIDs;
};
