// AnimatedValue.h: one number that glides to a new target with a theme Motion, stepped at 60 frames a second
// on the Scheduler while it moves (tests install a VirtualScheduler and step it in virtual time). Widgets own
// one per animated quantity and repaint from onChange. Main thread only.
#pragma once

#include "theme/Motion.h"

#include <QObject>

#include <functional>

class Scheduler;

class AnimatedValue : public QObject
{
    Q_OBJECT

public:
    explicit AnimatedValue(double value = 0, QObject *parent = nullptr);
    ~AnimatedValue() override;

    double value() const { return m_value; }
    double target() const { return m_to; }
    bool isRunning() const { return m_frame != 0; }

    // Moves from the current value to `target` with `motion`. A spring taken over mid-flight keeps the
    // value's current speed, so a reversed press bends back instead of jumping.
    void animateTo(double target, const Motion &motion);
    // Jumps to `value` and stops any motion.
    void setValue(double value);

    // Called after every change of value() (each frame and each jump).
    std::function<void()> onChange;

    // The scheduler every AnimatedValue steps on; null restores the production one (a QtScheduler on the
    // system clock). Install it before the animations it should drive start, and keep it until they are gone. [main]
    static void setScheduler(Scheduler *scheduler);
    static Scheduler &scheduler();

    static constexpr double kFrameInterval = 1.0 / 60.0;

private:
    void step();
    void scheduleFrame();
    void cancelFrame();
    void changed();

    double m_value;
    double m_from = 0;
    double m_to = 0;
    double m_start = 0;
    Motion m_motion = Motion::easeOut(0);
    quint64 m_frame = 0;
    Scheduler *m_frameScheduler = nullptr; // the one m_frame was scheduled on
};
