// Moments.cpp: double-click, hold and drag detection per button.
#include "input/Moments.h"

#include "model/Runtime.h"
#include "model/Settings.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

QPointer<Moments> s_shared;

constexpr double kHoldDelay = 0.45; // a press held this long without moving plays the hold sound
constexpr double kHoldSlop = 6; // points of movement that make a press no longer a hold
constexpr double kDragStart = 4; // points of movement that start the drag sound
constexpr double kSpeedSmoothing = 0.3; // share of each new speed reading taken into the smoothed speed
constexpr double kMinimumStep = 0.001; // seconds; two drag events in one instant still give a speed
constexpr double kIdleInterval = 1.0 / 30;
constexpr double kRestAfter = 0.08; // a drag without events this long is resting: speed 0

double distance(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

} // namespace

Moments::Moments(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

Moments::~Moments()
{
    for (const auto &press : m_presses)
        if (press)
            m_scheduler.cancel(press->hold);
    m_scheduler.cancel(m_idleTimer);
}

Moments *Moments::shared()
{
    return s_shared.data();
}

void Moments::setShared(Moments *moments)
{
    s_shared = moments;
}

void Moments::pressed(Button button, QPointF at, int clickCount, bool heard)
{
    cancel(button);
    const Settings *settings = Runtime::settings();
    if (!settings)
        return;
    // A press that made no sound gets no moments, except one over our own windows: its press sound is
    // played by the own-window path, so the routing did not count it as heard.
    if (!heard && !(settings->isEnabled() && !Runtime::callQuietsSounds() && isOverOwnWindow && isOverOwnWindow(at)))
        return;

    Press press;
    press.start = at;
    press.last = at;
    press.lastTime = m_scheduler.now();
    if (clickCount == 2 && settings->doubleClickSound() && onPlayMoment)
        onPlayMoment(Moment::Double);
    if (settings->holdSound())
        press.hold = m_scheduler.after(kHoldDelay, this, [this, button] { checkHold(button); });
    m_presses[index(button)] = press;
}

void Moments::checkHold(Button button)
{
    auto &press = m_presses[index(button)];
    if (!press)
        return;
    press->hold = 0;
    if (press->moved >= kHoldSlop)
        return;
    if (isStillDown(button)) {
        if (onPlayMoment)
            onPlayMoment(Moment::Hold);
    } else {
        cancel(button); // its release never arrived
    }
}

void Moments::dragged(Button button, QPointF to)
{
    auto &press = m_presses[index(button)];
    if (!press)
        return;
    const double now = m_scheduler.now();
    const double step = distance(press->last, to);
    const double dt = std::max(now - press->lastTime, kMinimumStep);
    press->moved = std::max(press->moved, distance(press->start, to));
    press->speed += (step / dt - press->speed) * kSpeedSmoothing;
    press->last = to;
    press->lastTime = now;

    if (press->moved >= kHoldSlop)
        m_scheduler.cancelAndClear(press->hold);

    // One button drives the drag sound at a time: the first to pass the start distance.
    const Settings *settings = Runtime::settings();
    if (settings && settings->dragStyle() != DragStyle::Off && !press->dragging && press->moved >= kDragStart
        && !m_dragButton) {
        press->dragging = true;
        m_dragButton = button;
        if (onStartDrag)
            onStartDrag(settings->dragStyle());
        startIdleTimer();
    }
    if (press->dragging && onUpdateDrag)
        onUpdateDrag(press->speed);
}

void Moments::cancel(Button button)
{
    auto &slot = m_presses[index(button)];
    if (!slot)
        return;
    const Press press = *slot;
    slot.reset();
    m_scheduler.cancel(press.hold);
    if (press.dragging && m_dragButton == button) {
        m_dragButton.reset();
        m_scheduler.cancelAndClear(m_idleTimer);
        if (onEndDrag)
            onEndDrag();
    }
}

bool Moments::isStillDown(Button button) const
{
    if (!buttonsDown)
        return true;
    const unsigned down = buttonsDown();
    switch (button) {
    case Button::Left:
        return down & LeftDown;
    case Button::Right:
        return down & RightDown;
    case Button::Other:
        return down >= 4;
    }
    return false;
}

void Moments::startIdleTimer()
{
    m_scheduler.cancel(m_idleTimer);
    m_idleTimer = m_scheduler.after(kIdleInterval, this, [this] { idleTick(); });
}

void Moments::idleTick()
{
    // The timer repeats for as long as a drag sound is driven; cancel() stops it.
    m_idleTimer = m_scheduler.after(kIdleInterval, this, [this] { idleTick(); });
    if (!m_dragButton || !m_presses[index(*m_dragButton)])
        return;
    const Button button = *m_dragButton;
    if (!isStillDown(button)) {
        cancel(button);
        return;
    }
    auto &press = m_presses[index(button)];
    if (m_scheduler.now() - press->lastTime > kRestAfter && press->speed > 0) {
        press->speed = 0;
        if (onUpdateDrag)
            onUpdateDrag(0);
    }
}
