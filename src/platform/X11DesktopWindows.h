// X11DesktopWindows.h: the desktop's windows on X11, read over a connection of its own: the active
// window from the window manager's _NET_ACTIVE_WINDOW, the window stack at a point, the window manager's
// client list, owners from _NET_WM_PID, and applications from _GTK_APPLICATION_ID and WM_CLASS through
// DesktopApps. Windows of other programs may vanish at any moment; every answer then says "none" rather than guessing.
// Main thread only.
#pragma once

#include "platform/DesktopWindows.h"

#include <QByteArray>

#include <memory>

class DesktopApps;

class X11DesktopWindows final : public DesktopWindows
{
public:
    // Connects to `displayName` (empty: the environment's DISPLAY) on first use, and again after the
    // connection broke. Identifiers come from `apps`, which must outlive this object.
    explicit X11DesktopWindows(DesktopApps &apps, QByteArray displayName = {});
    ~X11DesktopWindows() override;

    void prepare() override;
    WindowId activeWindow() override;
    bool hasScreens() override;
    WindowId windowAt(std::optional<QPointF> point, WindowId below) override;
    WindowId clientWindow(WindowId window) override;
    std::optional<bool> ownWindowLetsMouseThrough(WindowId window) override;
    std::optional<qint64> ownerPID(WindowId window) override;
    std::optional<QString> appID(WindowId window) override;
    // _NET_CLIENT_LIST with each window's type, taskbar state, application, owner and icon.
    QList<ListedWindow> listedWindows() override;

    // Longest WM_CLASS and toolkit id read; a window with longer ones names no application.
    static constexpr int kMaxClassBytes = 512;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
