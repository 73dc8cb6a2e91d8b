// OwnWindowClicks.cpp: the three press paths and the window walk.
#include "input/OwnWindowClicks.h"

#include "platform/DesktopWindows.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

OwnWindowClicks::OwnWindowClicks(Scheduler &scheduler, DesktopWindows *windows, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_windows(windows)
{
}

void OwnWindowClicks::start()
{
    if (m_started || !qApp)
        return;
    m_started = true;
    qApp->installEventFilter(this);
}

bool OwnWindowClicks::isTracked(const QWidget *window) const
{
    return window && trackedWindows && trackedWindows().contains(const_cast<QWidget *>(window));
}

bool OwnWindowClicks::eventFilter(QObject *watched, QEvent *event)
{
    // Qt hands a press to the widget under it and then, unhandled, to its parents: look at the first
    // delivery only, the one to a widget whose own window is the target. The second press of a double-click
    // comes as a double-click event alone: it is a press like any other.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!mouse->spontaneous() || widget->childAt(widget->mapFromGlobal(mouse->globalPosition().toPoint())))
            return false;
        if (!isTracked(widget->window()))
            return false;
        const Button button = mouse->button() == Qt::LeftButton ? Button::Left
            : mouse->button() == Qt::RightButton                ? Button::Right
                                                                : Button::Other;
        QTimer::singleShot(0, this, [this, button] { localPress(button); });
    }
    return false;
}

bool OwnWindowClicks::takeRecent(std::map<Button, double> &table, Button button)
{
    const auto it = table.find(button);
    if (it == table.end())
        return false;
    const bool recent = m_scheduler.now() - it->second < kWindow;
    table.erase(it);
    return recent;
}

void OwnWindowClicks::localPress(Button button)
{
    if (takeRecent(m_claimed, button))
        return;
    if (const auto it = m_pending.find(button); it != m_pending.end()) {
        m_scheduler.cancel(it->second);
        m_pending.erase(it);
        if (playPress)
            playPress(button);
        return;
    }
    if (soundsActive && soundsActive()) {
        m_playedLocally[button] = m_scheduler.now();
        if (playPress)
            playPress(button);
    }
}

void OwnWindowClicks::tapPress(Button button)
{
    if (takeRecent(m_playedLocally, button))
        return;
    if (const auto it = m_pending.find(button); it != m_pending.end())
        m_scheduler.cancel(it->second);
    m_pending[button] = m_scheduler.after(kTapDelay, this, [this, button] {
        if (m_pending.erase(button) && playPress)
            playPress(button);
    });
}

void OwnWindowClicks::claim(Button button)
{
    m_claimed[button] = m_scheduler.now();
    if (const auto it = m_pending.find(button); it != m_pending.end()) {
        m_scheduler.cancel(it->second);
        m_pending.erase(it);
    } else {
        m_playedLocally[button] = m_scheduler.now();
    }
    if (playPress)
        playPress(button);
}

bool OwnWindowClicks::isOverOwnWindow(QPointF point) const
{
    if (!trackedWindows || !m_windows)
        return false;
    const QList<QWidget *> tracked = trackedWindows();
    if (tracked.isEmpty() || !m_windows->hasScreens())
        return false;
    DesktopWindows::WindowId below = 0;
    for (int walked = 0; walked < 8; ++walked) {
        const DesktopWindows::WindowId window = m_windows->windowAt(point, below);
        if (!window)
            return false;
        const DesktopWindows::WindowId client = m_windows->clientWindow(window);
        for (const QWidget *w : tracked)
            if (w->internalWinId() && (quint64(w->internalWinId()) == client || quint64(w->internalWinId()) == window))
                return true;
        // Look through the program's own click-through windows (overlays, indicators); anything else on
        // top means the point is not over one of ours.
        if (m_windows->ownWindowLetsMouseThrough(window) != std::optional<bool>(true))
            return false;
        below = window;
    }
    return false;
}
