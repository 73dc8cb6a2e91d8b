// ScreenSaverWatcher.cpp: the screen saver's notify events and its state query.
#include "platform/ScreenSaverWatcher.h"

#include "platform/QtXDisplay.h"
#include "platform/XEventDrain.h"

#include "base/Log.h"

#include <QSocketNotifier>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

// Holds the watcher's own X connection, the extension's event base from which the notify event
// type is derived, and the notifier that fires when that connection's socket has data.
struct ScreenSaverWatcher::X11
{
    struct DisplayCloser
    {
        void operator()(Display *d) const { XCloseDisplay(d); }
    };
    std::unique_ptr<Display, DisplayCloser> display;
    int eventBase = 0;
    std::unique_ptr<QSocketNotifier> notifier;
};

namespace {

// Returns empty when Qt has no X display, which the constructor takes as nothing to watch.
QByteArray applicationDisplayName()
{
    Display *display = QtXDisplay::get();
    return display ? QByteArray(DisplayString(display)) : QByteArray();
}

// Only the ScreenSaverOn state counts as on. A failed allocation or query, and any other state,
// read as off.
bool saverOn(Display *display)
{
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info)
        return false;
    const bool on = XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) && info->state == ScreenSaverOn;
    XFree(info);
    return on;
}

} // namespace

ScreenSaverWatcher::ScreenSaverWatcher(const QString &displayName, QObject *parent) : QObject(parent)
{
    // With an empty name, the display string of Qt's own connection is reused, so a second
    // connection is opened to the same server.
    const QByteArray name = displayName.isEmpty() ? applicationDisplayName() : displayName.toLocal8Bit();
    if (name.isEmpty())
        return;
    auto x11 = std::make_unique<X11>();
    x11->display.reset(XOpenDisplay(name.constData()));
    if (!x11->display) {
        qCWarning(lcApp, "Cannot open X display %s to watch the screen saver", name.constData());
        return;
    }
    Display *display = x11->display.get();
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &x11->eventBase, &errorBase)) {
        qCInfo(lcApp, "The X server has no screen saver extension: blanked screens go unnoticed");
        return;
    }
    XScreenSaverSelectInput(display, DefaultRootWindow(display), ScreenSaverNotifyMask);
    XFlush(display);
    x11->notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    connect(x11->notifier.get(), &QSocketNotifier::activated, this, &ScreenSaverWatcher::readEvents);
    // The state is read only after notify events are selected, so any change after this query
    // arrives as an event and is not lost.
    m_on = saverOn(display);
    // m_x11 is set only once every step has succeeded. A watcher whose setup stopped early keeps a
    // null m_x11, never connects readEvents, and isOn stays false.
    m_x11 = std::move(x11);
    // The answer may have brought a later notice along, which the socket notifier won't announce.
    if (XEventDrain::hasQueued(display))
        QMetaObject::invokeMethod(this, &ScreenSaverWatcher::readEvents, Qt::QueuedConnection);
}

ScreenSaverWatcher::~ScreenSaverWatcher() = default;

void ScreenSaverWatcher::readEvents()
{
    Display *display = m_x11->display.get();
    const bool before = m_on;
    XEventDrain::readAll(
        display, [this](const XEvent &event) { return event.type == m_x11->eventBase + ScreenSaverNotify; },
        [this, display] { m_on = saverOn(display); });
    // The signal goes out only when the state after draining differs from the state before, so
    // notices that end where they began emit nothing.
    if (m_on == before)
        return;
    qCInfo(lcApp) << (m_on ? "The screen saver started" : "The screen saver ended");
    Q_EMIT onChanged(m_on);
}
