// WindowStack.cpp: the stacking order of the root window's children, through Qt's own X connection.
#include "platform/WindowStack.h"

#include "platform/QtXDisplay.h"
#include "platform/XWindowProperty.h"

#include <QWindow>

#include <vector>

// X11 last: its macros collide with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace WindowStack {

void raiseIfCovered(QWindow *window)
{
    if (!window)
        return;
    Display *display = QtXDisplay::get();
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

void keepAbove(QWindow *window, QWindow *owner)
{
    if (!window)
        return;
    window->setTransientParent(owner);
    Display *display = QtXDisplay::get();
    if (!display || !window->handle())
        return; // Qt writes it when it shows the window
    const ::Window own = ::Window(window->winId());
    ::Window target = owner ? ::Window(owner->winId()) : 0;
    if (!target) {
        // What Qt writes for a panel of its own: the application's leader window, which keeps it with the
        // application's windows and above none of them in particular.
        const std::vector<unsigned long> leader = XWindowProperty::items(
            display, own, XInternAtom(display, "WM_CLIENT_LEADER", False), XA_WINDOW, 1);
        if (leader.size() == 1)
            target = leader.front();
    }
    if (target)
        XSetTransientForHint(display, own, target);
    else
        XDeleteProperty(display, own, XA_WM_TRANSIENT_FOR);
    XFlush(display);
}

} // namespace WindowStack
