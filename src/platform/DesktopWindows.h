// DesktopWindows.h: what the quiet-app rules ask of the desktop's windows: the front application's
// window, the stack of windows at a point, each window's owner process and application identifier,
// and which windows are the program's own. X11DesktopWindows is the real one; tests use fakes.
// Main thread only.
#pragma once

#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>

class DesktopWindows
{
public:
    using WindowId = quint64; // 0 is no window

    // One window of the window manager's client list, as a taskbar sees it.
    struct ListedWindow {
        WindowId window = 0;
        std::optional<QString> appID; // as appID() answers: none when it names no application
        qint64 pid = 0; // 0: the window does not say
        bool normal = true; // an ordinary application window, not a dialog, utility, dock or menu
        bool skipTaskbar = false; // asks to be left out of taskbars
        QSize iconSize; // the window's own icon, when it publishes one: ARGB pixels, row by row
        QList<quint32> iconPixels;
    };

    virtual ~DesktopWindows() = default;

    // Gets ready to answer quickly (for instance loads the list of installed applications); called
    // when quiet rules are set, so that the first click does not pay for it.
    virtual void prepare() { }

    // The window of the application in front (the active window), or 0.
    virtual WindowId activeWindow() = 0;
    virtual bool hasScreens() = 0;
    // The topmost window at `point` (global logical pixels, top-left origin; none: where the pointer is
    // now) below the window `below` (0: from the top of the stack), or 0 when there is none. Windows
    // that let clicks through at that point are passed over, as the display server passes them over.
    virtual WindowId windowAt(std::optional<QPointF> point, WindowId below) = 0;
    // The application's own window inside `window` (a window manager's frame holds it), or `window` itself
    // when it is not a frame.
    virtual WindowId clientWindow(WindowId window) { return window; }
    // For one of the program's own windows, whether it lets mouse events through (an overlay); none for
    // any other window.
    virtual std::optional<bool> ownWindowLetsMouseThrough(WindowId window) = 0;
    // The process id of the window's owner; 0 when the window does not say; none when the window is
    // gone or cannot be read.
    virtual std::optional<qint64> ownerPID(WindowId window) = 0;
    // The identifier of the window's application (as quiet rules and statistics name applications), or
    // none when the window is gone or names no application we can trust.
    virtual std::optional<QString> appID(WindowId window) = 0;
    // The windows the window manager lists, oldest first; empty without one.
    virtual QList<ListedWindow> listedWindows() { return {}; }
};
