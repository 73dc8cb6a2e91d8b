// WindowMove.cpp: _NET_WM_MOVERESIZE through Qt's own X connection. Qt's startSystemMove() names the spot where
// the pointer is now, so a drag handed over only past the drag distance would lose the way gone so far; the
// message here names the spot where the press was.
#include "platform/WindowMove.h"

#include "platform/QtXDisplay.h"
#include "platform/XWindowProperty.h"

#include <QWindow>

#include <algorithm>

// X11 last: its macros collide with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace WindowMove {

bool start(QWindow *window, QPoint pressedAt)
{
    Display *display = QtXDisplay::get();
    if (!display || !window || !window->handle())
        return false;
    const ::Window root = DefaultRootWindow(display);
    const Atom moveResize = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    const std::vector<unsigned long> supported
        = XWindowProperty::items(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 4096);
    if (std::find(supported.begin(), supported.end(), moveResize) == supported.end())
        return false;

    const qreal ratio = window->devicePixelRatio();
    XEvent message {};
    message.xclient.type = ClientMessage;
    message.xclient.window = ::Window(window->winId());
    message.xclient.message_type = moveResize;
    message.xclient.format = 32;
    message.xclient.data.l[0] = qRound(pressedAt.x() * ratio);
    message.xclient.data.l[1] = qRound(pressedAt.y() * ratio);
    message.xclient.data.l[2] = 8; // _NET_WM_MOVERESIZE_MOVE
    message.xclient.data.l[3] = Button1;
    message.xclient.data.l[4] = 1; // a normal program
    // The press gave this program the pointer; the window manager takes it for the move.
    XUngrabPointer(display, CurrentTime);
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display);
    return true;
}

} // namespace WindowMove
