// BlurBehind.cpp: the root window's properties and the window's request, through Xlib on Qt's own connection.
#include "platform/BlurBehind.h"

#include "platform/QtXDisplay.h"

#include <QWindow>

#include <algorithm>

// X11 last: its macros collide with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr const char *kBlurRegion = "_KDE_NET_WM_BLUR_BEHIND_REGION";

} // namespace

namespace BlurBehind {

bool available()
{
    Display *display = QtXDisplay::get();
    if (!display)
        return false;
    // Only an atom that exists can name a property: no blur ever announced, no atom made.
    const Atom blur = XInternAtom(display, kBlurRegion, True);
    if (blur == None)
        return false;
    int count = 0;
    Atom *names = XListProperties(display, DefaultRootWindow(display), &count);
    const bool announced = names && std::find(names, names + count, blur) != names + count;
    if (names)
        XFree(names);
    return announced;
}

void request(QWindow *window)
{
    Display *display = QtXDisplay::get();
    if (!display || !window)
        return;
    XChangeProperty(display, Window(window->winId()), XInternAtom(display, kBlurRegion, False), XA_CARDINAL, 32,
        PropModeReplace, nullptr, 0);
    XFlush(display);
}

} // namespace BlurBehind
