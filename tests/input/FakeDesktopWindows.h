// FakeDesktopWindows.h: a desktop of rectangles for the quiet-app rules: a stack of windows (top
// first) with owners, applications and the program's own overlays, counting every question asked; and a
// client list as a taskbar would see it.
#pragma once

#include "platform/DesktopWindows.h"

#include <QRectF>

#include <map>
#include <vector>

class FakeDesktopWindows final : public DesktopWindows
{
public:
    struct Window {
        qint64 pid = 0; // 0: does not say
        QString app; // empty: names no application
        QRectF frame;
        bool own = false;
        bool letsMouseThrough = false;
        bool gone = false; // vanished: every lookup fails
    };

    std::map<WindowId, Window> windows;
    std::vector<WindowId> stack; // top first
    QList<ListedWindow> listed; // the window manager's client list
    WindowId active = 0;
    bool screens = true;
    QPointF pointer;

    int prepared = 0;
    int activeAsked = 0;
    int windowAtAsked = 0;
    int ownerAsked = 0;
    int appAsked = 0;

    // Adds a window on top of the stack.
    WindowId add(const Window &window)
    {
        const WindowId id = 100 + windows.size();
        windows[id] = window;
        stack.insert(stack.begin(), id);
        return id;
    }

    void prepare() override { ++prepared; }
    WindowId activeWindow() override
    {
        ++activeAsked;
        return active;
    }
    bool hasScreens() override { return screens; }
    WindowId windowAt(std::optional<QPointF> point, WindowId below) override
    {
        ++windowAtAsked;
        const QPointF at = point.value_or(pointer);
        bool passed = below == 0;
        for (WindowId id : stack) {
            if (!passed) {
                passed = id == below;
                continue;
            }
            if (windows[id].frame.contains(at))
                return id;
        }
        return 0;
    }
    std::optional<bool> ownWindowLetsMouseThrough(WindowId id) override
    {
        const auto it = windows.find(id);
        if (it == windows.end() || !it->second.own)
            return std::nullopt;
        return it->second.letsMouseThrough;
    }
    std::optional<qint64> ownerPID(WindowId id) override
    {
        ++ownerAsked;
        const auto it = windows.find(id);
        if (it == windows.end() || it->second.gone)
            return std::nullopt;
        return it->second.pid;
    }
    QList<ListedWindow> listedWindows() override { return listed; }
    std::optional<QString> appID(WindowId id) override
    {
        ++appAsked;
        const auto it = windows.find(id);
        if (it == windows.end() || it->second.gone || it->second.app.isEmpty())
            return std::nullopt;
        return it->second.app;
    }
};
