// OwnWindowClicks.cpp: the three press paths and the window walk.
#include "input/OwnWindowClicks.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

OwnWindowClicks::OwnWindowClicks(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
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
    // delivery only, the one to a widget whose own window is the target.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!mouse->spontaneous() || widget->childAt(widget->mapFromGlobal(mouse->globalPosition().toPoint())))
            return false;
        if (!isTracked(widget->window()))
            return false;
        const Button button = mouse->button() == Qt::LeftButton ? Button::Left
            : mouse->button() == Qt::RightButton                 ? Button::Right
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
    if (!trackedWindows || !windowsAt)
        return false;
    const QList<QWidget *> tracked = trackedWindows();
    if (tracked.isEmpty())
        return false;
    const QList<quint64> stack = windowsAt(point.toPoint());
    const QWidgetList ours = QApplication::topLevelWidgets();
    int walked = 0;
    for (quint64 id : stack) {
        if (++walked > 8)
            return false;
        const QWidget *window = nullptr;
        for (const QWidget *w : ours)
            if (w->internalWinId() && quint64(w->internalWinId()) == id)
                window = w;
        if (!window)
            return false; // another program's window is on top
        if (tracked.contains(const_cast<QWidget *>(window)))
            return true;
        if (!window->testAttribute(Qt::WA_TransparentForMouseEvents)
            && !(window->windowFlags() & Qt::WindowTransparentForInput))
            return false;
    }
    return false;
}
