// CompositingWatcher.cpp: the compositing-manager selection, watched through XFixes selection events.
#include "platform/CompositingWatcher.h"

#include "platform/QtXDisplay.h"
#include "platform/XEventDrain.h"

#include "base/Log.h"

#include <QSocketNotifier>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

// Members are destroyed in reverse order, so the notifier stops watching the socket before
// DisplayCloser closes the private connection.
struct CompositingWatcher::X11
{
    struct DisplayCloser
    {
        void operator()(Display *d) const { XCloseDisplay(d); }
    };
    std::unique_ptr<Display, DisplayCloser> display;
    Atom selection = 0;
    // XFixes event codes start at this base, which readEvents adds to XFixesSelectionNotify.
    int fixesEventBase = 0;
    std::unique_ptr<QSocketNotifier> notifier;
};

namespace {

QByteArray applicationDisplayName()
{
    Display *display = QtXDisplay::get();
    return display ? QByteArray(DisplayString(display)) : QByteArray();
}

} // namespace

CompositingWatcher::CompositingWatcher(const QString &displayName, QObject *parent)
    : QObject(parent)
{
    // An explicit name wins; with none, the display that Qt's own connection uses is opened again
    // as a second connection.
    const QByteArray name = displayName.isEmpty() ? applicationDisplayName() : displayName.toLocal8Bit();
    if (name.isEmpty())
        return; // not on X11: translucency is the platform's business
    auto x11 = std::make_unique<X11>();
    x11->display.reset(XOpenDisplay(name.constData()));
    if (!x11->display) {
        // We cannot tell, so draw the way that looks right either way.
        qCWarning(lcApp, "Cannot open X display %s to look for a compositing manager", name.constData());
        m_active = false;
        return;
    }
    Display *display = x11->display.get();
    // Screen 0 gives _NET_WM_CM_S0.
    const QByteArray atomName = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    // False makes the atom even when no manager has ever run, so the selection can still be
    // watched.
    x11->selection = XInternAtom(display, atomName.constData(), False);
    int errorBase = 0;
    // Without XFixes there is no notifier, and the state read below is never updated.
    if (XFixesQueryExtension(display, &x11->fixesEventBase, &errorBase)) {
        XFixesSelectSelectionInput(display, DefaultRootWindow(display), x11->selection,
            XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                | XFixesSelectionClientCloseNotifyMask);
        XFlush(display);
        x11->notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
        connect(x11->notifier.get(), &QSocketNotifier::activated, this, &CompositingWatcher::readEvents);
    }
    m_x11 = std::move(x11);
    // The owner is read only after subscribing, so a change after this point still arrives as an
    // event.
    m_active = queryOwner();
    // Xlib may already have queued events while waiting for the owner reply; the socket will not
    // signal for those, so they are drained once on the next event-loop pass.
    if (m_x11->notifier && XEventDrain::hasQueued(display))
        QMetaObject::invokeMethod(this, &CompositingWatcher::readEvents, Qt::QueuedConnection);
}

CompositingWatcher::~CompositingWatcher() = default;

bool CompositingWatcher::queryOwner() const
{
    return XGetSelectionOwner(m_x11->display.get(), m_x11->selection) != 0;
}

void CompositingWatcher::readEvents()
{
    const bool before = m_active;
    XEventDrain::readAll(
        m_x11->display.get(),
        [this](const XEvent &event) { return event.type == m_x11->fixesEventBase + XFixesSelectionNotify; },
        [this] { m_active = queryOwner(); });
    // Only a change of the answer is logged and emitted.
    if (m_active == before)
        return;
    qCInfo(lcApp, "Compositing manager %s", m_active ? "started" : "stopped");
    Q_EMIT activeChanged(m_active);
}
