// XTestDisplay.cpp: Xlib and XTEST calls, each followed by XSync.
#include "XTestDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// Swallows every X error so that asking about a window that no longer exists does not reach Xlib's
// default handler, which ends the program.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

struct XTestDisplay::Private {
    Display *display = nullptr;
};

// An empty name opens the display that DISPLAY names; if the open fails, display stays null,
// isOpen reports false and the destructor closes nothing.
XTestDisplay::XTestDisplay(const QByteArray &displayName) : d(new Private)
{
    d->display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
}

XTestDisplay::~XTestDisplay()
{
    if (d->display)
        XCloseDisplay(d->display);
}

bool XTestDisplay::isOpen() const
{
    return d->display != nullptr;
}

void XTestDisplay::moveTo(int x, int y)
{
    // Screen -1 moves the pointer on the screen it is already on.
    XTestFakeMotionEvent(d->display, -1, x, y, CurrentTime);
    XSync(d->display, False);
}

void XTestDisplay::press(int xButton)
{
    XTestFakeButtonEvent(d->display, unsigned(xButton), True, CurrentTime);
    XSync(d->display, False);
}

void XTestDisplay::release(int xButton)
{
    XTestFakeButtonEvent(d->display, unsigned(xButton), False, CurrentTime);
    XSync(d->display, False);
}

void XTestDisplay::click(int xButton)
{
    press(xButton);
    release(xButton);
}

void XTestDisplay::killClientOf(quint64 resource)
{
    XKillClient(d->display, XID(resource));
    XSync(d->display, False);
}

bool XTestDisplay::windowExists(quint64 window)
{
    // The silent handler is installed only for this one request.
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(d->display, Window(window), &attributes);
    // XSync waits for the request's error, if any, before the old handler returns, so no error for
    // a missing window reaches it afterwards.
    XSync(d->display, False);
    XSetErrorHandler(previous);
    return exists;
}

bool XTestDisplay::hasWindowManager()
{
    const Atom check = XInternAtom(d->display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(d->display, DefaultRootWindow(d->display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    // The check window itself must still exist, so a property left behind by a window manager that
    // has quit counts as no window manager.
    const bool present = status == Success && type == XA_WINDOW && count == 1
        && windowExists(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return present;
}
