// ActiveWindowWatcher.cpp: PropertyNotify of _NET_ACTIVE_WINDOW on the root, read through a socket notifier.
#include "platform/ActiveWindowWatcher.h"

#include "base/Log.h"
#include "platform/X11Connection.h"

#include <QSocketNotifier>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>

// Holds the watcher's own X connection, the notifier on its socket and the interned atom; when
// opening fails all stay null or None, which isWatching() reports as not watching.
struct ActiveWindowWatcher::Private
{
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<QSocketNotifier> notifier;
    Atom activeWindow = None;
};

ActiveWindowWatcher::ActiveWindowWatcher(const QByteArray &displayName, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    // On failure the constructor returns before the notifier exists, so drain() is never connected
    // and activeWindowChanged never fires.
    auto opened = X11Connection::open(displayName, lcApp());
    if (!opened) {
        qCInfo(lcApp).noquote()
            << QStringLiteral("The application in front can't be followed: %1").arg(opened.error().message);
        return;
    }
    d->connection = std::move(opened.value());
    Display *display = d->connection->display();
    d->activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    // PropertyChangeMask on the root reports changes to every root property; drain() keeps only
    // _NET_ACTIVE_WINDOW. XFlush sends the selection now rather than with some later request.
    XSelectInput(display, Window(d->connection->root()), PropertyChangeMask);
    XFlush(display);
    d->notifier = std::make_unique<QSocketNotifier>(d->connection->fd(), QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, &ActiveWindowWatcher::drain);
}

ActiveWindowWatcher::~ActiveWindowWatcher() = default;

bool ActiveWindowWatcher::isWatching() const
{
    return d->connection && !d->connection->isBroken();
}

void ActiveWindowWatcher::drain()
{
    Display *display = d->connection->display();
    bool changed = false;
    // Reads every queued event in one pass, including those Xlib already buffered, and emits at
    // most once however many matching changes arrived.
    while (!d->connection->isBroken() && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        changed = changed || (event.type == PropertyNotify && event.xproperty.atom == d->activeWindow);
    }
    // Once the connection is broken, the notifier is switched off so drain() is not called again
    // for a connection that delivers no more events.
    if (d->connection->isBroken())
        d->notifier->setEnabled(false);
    if (changed)
        Q_EMIT activeWindowChanged();
}
