// Spring.cpp: closed-form solution of the damped spring.
#include "platform/Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Spring Spring::fromResponse(double response, double dampingFraction)
{
    const double omega = 2 * std::numbers::pi / std::max(response, 1e-6);
    Spring s;
    s.mass = 1;
    s.stiffness = omega * omega;
    s.damping = 2 * dampingFraction * omega;
    return s;
}

double Spring::dampingRatio() const
{
    return damping / (2 * std::sqrt(stiffness * mass));
}

double Spring::value(double t) const
{
    if (t <= 0)
        return 0;
    const double w0 = std::sqrt(stiffness / mass);
    const double zeta = dampingRatio();
    // Displacement from the rest position 1: starts at -1 with velocity v0.
    const double x0 = -1;
    const double v0 = initialVelocity;
    double x;
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double a = x0;
        const double b = (v0 + zeta * w0 * x0) / wd;
        x = std::exp(-zeta * w0 * t) * (a * std::cos(wd * t) + b * std::sin(wd * t));
    } else if (zeta == 1) {
        x = std::exp(-w0 * t) * (x0 + (v0 + w0 * x0) * t);
    } else {
        const double r = w0 * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * w0 + r;
        const double r2 = -zeta * w0 - r;
        const double c2 = (v0 - r1 * x0) / (r2 - r1);
        const double c1 = x0 - c2;
        x = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return 1 + x;
}

double Spring::settlingDuration(double tolerance) const
{
    // Walk back from a time by which any sensible spring has settled to the last moment it was outside.
    constexpr double kStep = 0.001;
    constexpr double kLimit = 30;
    double lastOutside = 0;
    for (double t = 0; t <= kLimit; t += kStep)
        if (std::abs(value(t) - 1) >= tolerance)
            lastOutside = t;
    return std::min(kLimit, lastOutside + kStep);
}
