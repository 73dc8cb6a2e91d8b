// X11Connection.h: an X connection the program opens for its own use (the event tap's, the window
// inspector's), apart from Qt's. It outlives a broken connection or a dead X server: Xlib's fatal I/O
// error only marks it broken, and protocol errors on it are logged, never fatal. Main thread only.
// For the platform's X11 .cpp files: it names Xlib's display structure but includes no X header.
#pragma once

#include "base/Expected.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <functional>
#include <memory>

struct _XDisplay;

class X11Connection
{
public:
    // Opens `displayName` (empty: the DISPLAY of the environment). Errors log under `category`.
    // The error says why no display is reachable, as the end of a sentence ("DISPLAY is not set").
    static Expected<std::unique_ptr<X11Connection>> open(
        const QByteArray &displayName, const QLoggingCategory &category);
    // Whether `displayName` (empty: the DISPLAY of the environment) can be connected to now, with the same
    // errors as open(). Installs no error handler, so it may run before Qt installs its own (which would
    // otherwise replace the ones open() chains in front of them).
    static Expected<void> reach(const QByteArray &displayName);
    ~X11Connection();
    X11Connection(const X11Connection &) = delete;
    X11Connection &operator=(const X11Connection &) = delete;

    _XDisplay *display() const { return m_display.get(); }
    unsigned long root() const { return m_root; }
    int fd() const;
    // Collects the protocol errors of the requests made while `requests` runs (they are not logged)
    // and answers the first error code after a round trip, or 0 when all went through.
    int trapErrors(const std::function<void()> &requests);

    // The connection is gone (closed by the server, killed, or the server died); every request on it
    // fails at once from now on.
    bool isBroken() const { return m_broken; }

private:
    X11Connection(_XDisplay *display, const QLoggingCategory &category);

    struct Closer
    {
        void operator()(_XDisplay *display) const;
    };

    static void onFatalError(_XDisplay *display, void *self);

    std::unique_ptr<_XDisplay, Closer> m_display;
    unsigned long m_root = 0;
    bool m_broken = false;
};
