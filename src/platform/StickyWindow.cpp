// StickyWindow.cpp: properties of an unmapped window, written through Xlib on Qt's own X connection. Qt keeps
// state atoms it doesn't manage itself when it writes _NET_WM_STATE on showing the window.
#include "platform/StickyWindow.h"

#include <QGuiApplication>
#include <QWindow>

#include <iterator>

// X11 last: its macros collide with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace StickyWindow {

void apply(QWindow *window)
{
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = app ? app->display() : nullptr;
    if (!display || !window)
        return;
    const Window id = Window(window->winId());
    const long allDesktops = 0xFFFFFFFF;
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(&allDesktops), 1);
    Atom states[] = {
        XInternAtom(display, "_NET_WM_STATE_STICKY", False),
        XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
        XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False),
    };
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeAppend,
        reinterpret_cast<const unsigned char *>(states), int(std::size(states)));
    XFlush(display);
}

} // namespace StickyWindow
