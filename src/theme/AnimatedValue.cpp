// AnimatedValue.cpp: frame stepping on the scheduler.
#include "theme/AnimatedValue.h"

#include "base/Clock.h"
#include "base/Scheduler.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

Scheduler *s_installed = nullptr;

// Rounding in the clock's sums may leave a final frame a hair before the end; it still is the end.
constexpr double kEndSlack = 1e-9;

Scheduler &productionScheduler()
{
    static const SystemClock clock;
    static QPointer<QtScheduler> scheduler;
    if (!scheduler)
        scheduler = new QtScheduler(clock, QCoreApplication::instance());
    return *scheduler;
}

} // namespace

AnimatedValue::AnimatedValue(double value, QObject *parent)
    : QObject(parent)
    , m_value(value)
    , m_to(value)
{
}

AnimatedValue::~AnimatedValue()
{
    cancelFrame();
}

void AnimatedValue::setScheduler(Scheduler *scheduler)
{
    s_installed = scheduler;
}

Scheduler &AnimatedValue::scheduler()
{
    return s_installed ? *s_installed : productionScheduler();
}

void AnimatedValue::animateTo(double target, const Motion &motion)
{
    const double now = scheduler().now();
    double speed = 0; // value units per second
    if (isRunning())
        speed = (m_to - m_from) * m_motion.velocity(now - m_start);
    if (target == m_value && speed == 0) {
        setValue(target);
        return;
    }
    m_from = m_value;
    m_to = target;
    m_start = now;
    const double distance = m_to - m_from;
    m_motion = std::abs(distance) > 1e-12 ? motion.withInitialVelocity(speed / distance) : motion;
    if (m_motion.duration() <= 0) {
        setValue(target);
        return;
    }
    scheduleFrame();
}

void AnimatedValue::setValue(double value)
{
    cancelFrame();
    m_from = m_to = value;
    if (value != m_value) {
        m_value = value;
        changed();
    }
}

void AnimatedValue::scheduleFrame()
{
    if (m_frame != 0)
        return;
    m_frameScheduler = &scheduler();
    // The last frame falls exactly at the end, so a motion lasts its duration and not up to a frame longer.
    const double remaining = m_start + m_motion.duration() - m_frameScheduler->now();
    m_frame = m_frameScheduler->after(std::clamp(remaining, 0.0, kFrameInterval), this, [this] {
        m_frame = 0;
        step();
    });
}

void AnimatedValue::cancelFrame()
{
    if (m_frame != 0)
        m_frameScheduler->cancel(m_frame);
    m_frame = 0;
}

void AnimatedValue::step()
{
    const double elapsed = scheduler().now() - m_start;
    if (elapsed >= m_motion.duration() - kEndSlack) {
        m_value = m_to;
    } else {
        m_value = m_from + (m_to - m_from) * m_motion.progress(elapsed);
        scheduleFrame();
    }
    changed();
}

void AnimatedValue::changed()
{
    if (onChange)
        onChange();
}
