// QuietAppWatcher.cpp: the front application, the walk down the window stack and the caches.
//
// A window that does not say which process owns it (no _NET_WM_PID, which older X programs never set)
// still says which application it is, so it is judged by its own properties, without caching: there is
// no process to key the answer by.
#include "input/QuietAppWatcher.h"

QuietAppWatcher::QuietAppWatcher(DesktopWindows &windows, qint64 ownPID) : m_windows(windows), m_ownPID(ownPID) { }

void QuietAppWatcher::setApps(const QList<QuietApp> &apps)
{
    m_apps = apps;
    m_byID.clear();
    for (const QuietApp &app : apps) {
        if (!m_byID.contains(app.bundleID))
            m_byID.insert(app.bundleID, app.mute);
    }
    if (!m_byID.isEmpty())
        m_windows.prepare();
}

void QuietAppWatcher::merge(Mute &mute, const std::optional<QString> &appID) const
{
    if (!appID)
        return;
    const auto it = m_byID.constFind(*appID);
    if (it == m_byID.constEnd())
        return;
    if (*it == QuietApp::Mute::Everything || *it == QuietApp::Mute::Sounds)
        mute.sounds = true;
    if (*it == QuietApp::Mute::Everything || *it == QuietApp::Mute::Ripples)
        mute.ripples = true;
}

std::optional<qint64> QuietAppWatcher::ownerOf(DesktopWindows::WindowId window)
{
    if (const auto it = m_ownerPIDs.constFind(window); it != m_ownerPIDs.constEnd())
        return *it;
    const std::optional<qint64> pid = m_windows.ownerPID(window);
    if (!pid || *pid <= 0)
        return pid;
    if (m_ownerPIDs.size() > kOwnerCacheLimit)
        m_ownerPIDs.clear();
    m_ownerPIDs.insert(window, *pid);
    return pid;
}

std::optional<QString> QuietAppWatcher::appOf(DesktopWindows::WindowId window, qint64 pid)
{
    if (pid <= 0)
        return m_windows.appID(window);
    if (const auto it = m_appIDs.constFind(pid); it != m_appIDs.constEnd())
        return *it;
    const std::optional<QString> id = m_windows.appID(window);
    if (!id)
        return id;
    if (m_appIDs.size() > kAppCacheLimit)
        m_appIDs.clear();
    m_appIDs.insert(pid, *id);
    return id;
}

QuietAppWatcher::Mute QuietAppWatcher::mute(std::optional<QPointF> at)
{
    Mute answer;
    if (m_byID.isEmpty())
        return answer;

    if (const DesktopWindows::WindowId front = m_windows.activeWindow()) {
        if (const std::optional<qint64> pid = ownerOf(front))
            merge(answer, appOf(front, *pid));
    }
    if (answer.sounds && answer.ripples)
        return answer;
    if (!m_windows.hasScreens())
        return answer;

    DesktopWindows::WindowId below = 0;
    for (int looked = 0; looked < kWalkLimit; ++looked) {
        const DesktopWindows::WindowId window = m_windows.windowAt(at, below);
        if (!window)
            break;
        if (const std::optional<bool> through = m_windows.ownWindowLetsMouseThrough(window)) {
            if (!*through)
                break; // over one of our own windows: no application counts
            below = window;
            continue;
        }
        const std::optional<qint64> pid = ownerOf(window);
        if (pid && *pid != m_ownPID)
            merge(answer, appOf(window, *pid));
        break;
    }
    return answer;
}
