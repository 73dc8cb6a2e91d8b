// Motion.cpp: springs and curves as progress over time.
#include "theme/Motion.h"

#include <algorithm>

Motion Motion::spring(double response, double dampingFraction)
{
    Motion m;
    m.m_kind = Kind::Spring;
    m.m_spring = Spring::fromResponse(response, dampingFraction);
    // The settling time is worked out here once, not at each progress() call.
    m.m_duration = m.m_spring.settlingDuration();
    return m;
}

Motion Motion::curve(const CubicBezier &curve, double seconds)
{
    Motion m;
    m.m_kind = Kind::Curve;
    m.m_curve = curve;
    // Negative seconds become 0, and such a curve jumps from 0 to 1 at any positive elapsed time.
    m.m_duration = std::max(0.0, seconds);
    return m;
}

double Motion::progress(double elapsed) const
{
    if (elapsed <= 0)
        return 0;
    // From the duration on it is exactly 1, even for a spring still a little short of its target.
    if (elapsed >= m_duration)
        return 1;
    if (m_kind == Kind::Spring)
        return m_spring.value(elapsed);
    // The curve gets the time normalised to 0..1.
    return m_curve(elapsed / m_duration);
}

Motion Motion::withInitialVelocity(double velocity) const
{
    if (m_kind != Kind::Spring)
        return *this;
    Motion m = *this;
    m.m_spring.initialVelocity = velocity;
    // A different start velocity changes how long the spring takes to settle.
    m.m_duration = m.m_spring.settlingDuration();
    return m;
}

double Motion::velocity(double elapsed) const
{
    if (elapsed < 0 || elapsed >= m_duration)
        return 0;
    // A central difference over 0.1 ms, held inside [0, duration]. At elapsed 0 it is one-sided,
    // from 0 to 1e-4.
    constexpr double kStep = 1e-4;
    const double before = std::max(0.0, elapsed - kStep);
    const double after = std::min(m_duration, elapsed + kStep);
    // Guards a zero span, such as a zero-length curve.
    if (after <= before)
        return 0;
    // Springs are read off their own curve rather than the clamped progress, so the start carries no kink.
    const auto at = [this](double t) { return m_kind == Kind::Spring ? m_spring.value(t) : m_curve(t / m_duration); };
    return (at(after) - at(before)) / (after - before);
}
