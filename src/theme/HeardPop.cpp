// HeardPop.cpp: easing the heard look and timing the pop.
#include "theme/HeardPop.h"

#include "base/Scheduler.h"
#include "theme/Theme.h"

#include <algorithm>

HeardPop::HeardPop(Scheduler &scheduler, double popScale, double popSeconds, std::function<void()> onChange,
    QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_popScale(popScale)
    , m_popSeconds(popSeconds)
    , m_onChange(std::move(onChange))
{
    // Both eased values report through the same callback as the pop itself.
    m_heard.onChange = m_onChange;
    m_scale.onChange = m_onChange;
}

void HeardPop::setCount(int count, bool animated)
{
    // An unchanged count neither eases nor pops.
    if (count == m_count)
        return;
    const bool wasHeard = isHeard();
    m_count = count;
    if (!animated) {
        // When built without animation, only the heard value is set; the scale and the popped flag
        // stay as they are.
        m_heard.setValue(isHeard() ? 1 : 0);
        return;
    }
    // The heard look eases only when the count crosses between 0 and 1 or more; going from 3 to 4
    // only pops.
    if (isHeard() != wasHeard)
        m_heard.animateTo(isHeard() ? 1 : 0, Theme::chipSpring());
    m_popped = true;
    // Under Reduce Motion the badge is still marked popped, but its scale stays put.
    if (!Theme::reduceMotion())
        m_scale.animateTo(m_popScale, Theme::chipSpring());
    // Each change schedules its own reset after popSeconds; the first one due eases the scale back
    // to 1.
    m_scheduler.after(m_popSeconds, this, [this] {
        m_popped = false;
        m_scale.animateTo(1, Theme::chipSpring());
        if (m_onChange)
            m_onChange();
    });
    if (m_onChange)
        m_onChange();
}

