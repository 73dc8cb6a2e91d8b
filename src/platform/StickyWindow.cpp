// StickyWindow.cpp: properties of an unmapped window, written through Xlib on Qt's own X connection. Qt keeps
// state atoms it doesn't manage itself when it writes _NET_WM_STATE on showing the window.
#include "platform/StickyWindow.h"

#include "platform/QtXDisplay.h"
#include "platform/XWindowProperty.h"

#include <QWindow>

#include <algorithm>
#include <vector>

// X11 last: its macros collide with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace StickyWindow {

void apply(QWindow *window)
{
    Display *display = QtXDisplay::get();
    if (!display || !window)
        return;
    const Window id = Window(window->winId());
    const long allDesktops = 0xFFFFFFFF;
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(&allDesktops), 1);
    const Atom stateAtom = XInternAtom(display, "_NET_WM_STATE", False);
    std::vector<Atom> states = XWindowProperty::items(display, id, stateAtom, XA_ATOM, 64);
    // Each state once, however often the window is shown.
    for (const char *name : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const Atom state = XInternAtom(display, name, False);
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    XChangeProperty(display, id, stateAtom, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(states.data()), int(states.size()));
    XFlush(display);
}

} // namespace StickyWindow
