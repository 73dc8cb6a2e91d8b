// X11Connection.cpp: opening, error handling and closing. Xlib's error handlers are process-wide and
// Qt (or another library) may have installed its own: ours answer for our connections only and hand
// every other display to the handler that was there before.
#include "platform/X11Connection.h"

#include <QMutex>
#include <QMutexLocker>
#include <QVarLengthArray>

#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

struct Registered
{
    Display *display;
    const QLoggingCategory *category;
    bool trapping = false;
    int trapped = 0; // first error code while trapping
};

QMutex s_mutex; // handlers can run on any thread that uses Xlib
QVarLengthArray<Registered, 8> s_connections;
XErrorHandler s_previousErrorHandler = nullptr;
XIOErrorHandler s_previousIOErrorHandler = nullptr;
bool s_handlersInstalled = false;

const QLoggingCategory *categoryOf(Display *display)
{
    QMutexLocker lock(&s_mutex);
    for (const Registered &r : s_connections) {
        if (r.display == display)
            return r.category;
    }
    return nullptr;
}

// Records the error when its connection traps errors; answers whether it did.
bool trapError(Display *display, int code)
{
    QMutexLocker lock(&s_mutex);
    for (Registered &r : s_connections) {
        if (r.display == display && r.trapping) {
            if (!r.trapped)
                r.trapped = code;
            return true;
        }
    }
    return false;
}

int onProtocolError(Display *display, XErrorEvent *error)
{
    if (trapError(display, error->error_code))
        return 0;
    if (const QLoggingCategory *category = categoryOf(display)) {
        // Windows vanish between two requests all the time; the caller sees the failed reply.
        const int code = error->error_code;
        if (code == BadWindow || code == BadDrawable || code == BadMatch)
            return 0;
        char text[256] = {};
        XGetErrorText(display, code, text, sizeof text);
        qCWarning(*category, "X error %s (request %d.%d)", text, int(error->request_code), int(error->minor_code));
        return 0;
    }
    return s_previousErrorHandler ? s_previousErrorHandler(display, error) : 0;
}

int onIOError(Display *display)
{
    if (categoryOf(display))
        return 0; // the connection's exit handler marks it broken; nothing exits
    return s_previousIOErrorHandler ? s_previousIOErrorHandler(display) : 0;
}

void installHandlers()
{
    if (s_handlersInstalled)
        return;
    s_handlersInstalled = true;
    s_previousErrorHandler = XSetErrorHandler(onProtocolError);
    s_previousIOErrorHandler = XSetIOErrorHandler(onIOError);
}

} // namespace

namespace {

Expected<Display *> connect(const QByteArray &displayName)
{
    const QByteArray name = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
    if (name.isEmpty())
        return Error {QStringLiteral("DISPLAY is not set")};
    Display *display = XOpenDisplay(name.constData());
    if (!display)
        return Error {QStringLiteral("cannot connect to the X display \"%1\"").arg(QString::fromLocal8Bit(name))};
    return display;
}

} // namespace

Expected<std::unique_ptr<X11Connection>> X11Connection::open(
    const QByteArray &displayName, const QLoggingCategory &category)
{
    installHandlers();
    auto display = connect(displayName);
    if (!display)
        return display.error();
    return std::unique_ptr<X11Connection>(new X11Connection(*display, category));
}

Expected<void> X11Connection::reach(const QByteArray &displayName)
{
    auto display = connect(displayName);
    if (!display)
        return display.error();
    XCloseDisplay(*display);
    return {};
}

X11Connection::X11Connection(Display *display, const QLoggingCategory &category)
    : m_display(display)
{
    {
        QMutexLocker lock(&s_mutex);
        s_connections.append(Registered {display, &category});
    }
    XSetIOErrorExitHandler(display, &X11Connection::onFatalError, this);
    m_root = DefaultRootWindow(display);
}

X11Connection::~X11Connection()
{
    Display *display = m_display.get();
    m_display.reset();
    QMutexLocker lock(&s_mutex);
    for (qsizetype i = 0; i < s_connections.size(); ++i) {
        if (s_connections[i].display == display) {
            s_connections.remove(i);
            break;
        }
    }
}

int X11Connection::trapErrors(const std::function<void()> &requests)
{
    Display *display = m_display.get();
    const auto setTrapping = [display](bool on) {
        QMutexLocker lock(&s_mutex);
        for (Registered &r : s_connections) {
            if (r.display == display) {
                r.trapping = on;
                if (on)
                    r.trapped = 0;
            }
        }
    };
    XSync(display, False); // errors of earlier requests are not ours to collect
    setTrapping(true);
    requests();
    XSync(display, False);
    int code = 0;
    {
        QMutexLocker lock(&s_mutex);
        for (Registered &r : s_connections) {
            if (r.display == display) {
                code = r.trapped;
                r.trapping = false;
            }
        }
    }
    return code;
}

int X11Connection::fd() const
{
    return ConnectionNumber(m_display.get());
}

void X11Connection::onFatalError(Display *, void *self)
{
    // Returning (instead of exiting, Xlib's default) leaves the display flagged: later calls fail fast.
    static_cast<X11Connection *>(self)->m_broken = true;
}

void X11Connection::Closer::operator()(Display *display) const
{
    XCloseDisplay(display);
}
