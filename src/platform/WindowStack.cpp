// WindowStack.cpp: the stacking order of the root window's children, through Qt's own X connection.
#include "platform/WindowStack.h"

#include <QGuiApplication>
#include <QWindow>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>

namespace WindowStack {

void raiseIfCovered(QWindow *window)
{
    if (!window)
        return;
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = app ? app->display() : nullptr;
    if (!display) {
        window->raise();
        return;
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window *children = nullptr;
    unsigned int count = 0;
    const ::Window own = ::Window(window->winId());
    bool onTop = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) && children) {
        onTop = count > 0 && children[count - 1] == own; // bottom to top
        XFree(children);
    }
    if (!onTop) {
        XRaiseWindow(display, own);
        XFlush(display);
    }
}

} // namespace WindowStack
