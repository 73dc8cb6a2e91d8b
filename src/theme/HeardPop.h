// HeardPop.h: the state behind a badge that shows a heard count (the settings pad's chips, the tour pad's
// tiles): whether anything was heard, eased on the chip spring, and a short swell at every change of the
// count, ended by the reset of the latest change but one at the latest (each change schedules its own reset,
// and the first due ends whatever pop is running). Under Reduce Motion the badge keeps its size. Main
// thread only.
#pragma once

#include "theme/AnimatedValue.h"

#include <QColor>
#include <QObject>

#include <functional>

class Scheduler;

class HeardPop : public QObject
{
public:
    // Resets are timed on `scheduler`, which must outlive this object; `onChange` is called at every change
    // of what a badge draws.
    HeardPop(Scheduler &scheduler, double popScale, double popSeconds, std::function<void()> onChange,
        QObject *parent = nullptr);

    int count() const { return m_count; }
    bool isHeard() const { return m_count >= 1; }
    bool isPopped() const { return m_popped; }
    // The scale now, and the one it is heading for.
    double scale() const { return m_scale.value(); }
    double targetScale() const { return m_scale.isRunning() ? m_scale.target() : m_scale.value(); }
    // 0 not heard, 1 heard; springs may overshoot, so clamp before mixing colours.
    double heardProgress() const { return m_heard.value(); }

    // A new count: `animated` false takes it as it is (a badge being built), true eases and pops.
    void setCount(int count, bool animated);

private:
    Scheduler &m_scheduler;
    double m_popScale;
    double m_popSeconds;
    std::function<void()> m_onChange;
    int m_count = 0;
    bool m_popped = false;
    AnimatedValue m_heard;
    AnimatedValue m_scale {1};
};
