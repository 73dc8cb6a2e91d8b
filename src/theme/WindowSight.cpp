// WindowSight.cpp: the window's own events (shown, hidden, minimised, exposed) and the X server's word on
// mapping and covering, read by the program's visibility watcher.
#include "theme/WindowSight.h"

#include "platform/WindowVisibilityWatcher.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

WindowSight::WindowSight(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    m_window->installEventFilter(this);
    watchHandle();
    update();
}

WindowSight::~WindowSight() = default;

WindowSight *WindowSight::of(QWidget *widget)
{
    QWidget *window = widget->window();
    if (auto *sight = window->findChild<WindowSight *>(QString(), Qt::FindDirectChildrenOnly))
        return sight;
    return new WindowSight(window);
}

bool WindowSight::canSee(QWidget *widget)
{
    return widget->isVisible() && of(widget)->canBeSeen();
}

void WindowSight::watchHandle()
{
    QWindow *handle = m_window->windowHandle();
    if (handle == m_handle)
        return;
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    if (!m_handle)
        return;
    m_handle->installEventFilter(this);
    // Only an X11 window has an X server to ask; elsewhere Qt's word is all there is.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (!m_x11) {
            m_x11 = std::make_unique<WindowVisibilityWatcher>();
            connect(m_x11.get(), &WindowVisibilityWatcher::changed, this, &WindowSight::update);
        }
        m_x11->watch(m_window->winId());
    }
}

bool WindowSight::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
        if (watched == m_window && event->type() == QEvent::Show)
            watchHandle();
        update();
        break;
    case QEvent::WinIdChange:
        if (watched == m_window) {
            watchHandle();
            update();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowSight::update()
{
    const bool seen = m_window->isVisible() && !m_window->isMinimized() && m_handle && m_handle->isExposed()
        && (!m_x11 || (m_x11->isMapped() && !m_x11->isFullyCovered()));
    if (seen == m_seen)
        return;
    m_seen = seen;
    // Told one turn later: a window hides on its way out too, when the listening widget may be the window
    // itself, half destroyed.
    if (m_notifying)
        return;
    m_notifying = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_notifying = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}
