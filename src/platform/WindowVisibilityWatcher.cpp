// WindowVisibilityWatcher.cpp: structure and visibility events of one window, read on our own connection.
#include "platform/WindowVisibilityWatcher.h"

#include "base/Log.h"
#include "platform/X11Connection.h"

#include <QSocketNotifier>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>

struct WindowVisibilityWatcher::X11
{
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<QSocketNotifier> notifier;
};

WindowVisibilityWatcher::WindowVisibilityWatcher(QObject *parent)
    : QObject(parent)
{
    auto opened = X11Connection::open(QByteArray(), lcApp());
    if (!opened)
        return; // no X11: nothing is ever reported covered
    auto x11 = std::make_unique<X11>();
    x11->connection = std::move(*opened);
    x11->notifier = std::make_unique<QSocketNotifier>(x11->connection->fd(), QSocketNotifier::Read);
    connect(x11->notifier.get(), &QSocketNotifier::activated, this, &WindowVisibilityWatcher::readEvents);
    m_x11 = std::move(x11);
}

WindowVisibilityWatcher::~WindowVisibilityWatcher() = default;

void WindowVisibilityWatcher::watch(quint64 window)
{
    const bool wasSeen = m_mapped && !m_covered;
    if (m_x11 && !m_x11->connection->isBroken()) {
        Display *display = m_x11->connection->display();
        // A window that is already gone raises an error that is only collected: the watch simply sees nothing.
        m_x11->connection->trapErrors([&] {
            if (m_window)
                XSelectInput(display, Window(m_window), NoEventMask);
            if (window)
                XSelectInput(display, Window(window), StructureNotifyMask | VisibilityChangeMask);
        });
    }
    m_window = window;
    m_mapped = true;
    m_covered = false;
    if (!wasSeen)
        Q_EMIT changed();
}

void WindowVisibilityWatcher::readEvents()
{
    if (m_x11->connection->isBroken()) {
        m_x11->notifier->setEnabled(false);
        return;
    }
    Display *display = m_x11->connection->display();
    const bool before[] = {m_mapped, m_covered};
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.xany.window != Window(m_window))
            continue; // a window watched before
        switch (event.type) {
        case MapNotify:
            m_mapped = true;
            break;
        case UnmapNotify:
        case DestroyNotify:
            m_mapped = false;
            break;
        case VisibilityNotify:
            m_covered = event.xvisibility.state == VisibilityFullyObscured;
            break;
        default:
            break;
        }
    }
    if (before[0] != m_mapped || before[1] != m_covered)
        Q_EMIT changed();
}
