// Spring.cpp: closed-form solution of the damped spring.
#include "motion/Spring.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

double Spring::settledBy(double tolerance) const
{
    // A bound on the distance from rest that only shrinks, and the time it falls under the tolerance.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (!(tolerance > 0) || mass <= 0 || stiffness <= 0)
        return kNever;
    const double w0 = std::sqrt(stiffness / mass);
    const double zeta = dampingRatio();
    const double x0 = -1;
    const double v0 = initialVelocity;
    if (zeta <= 0)
        return kNever;
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double amplitude = std::hypot(x0, (v0 + zeta * w0 * x0) / wd);
        return amplitude <= tolerance ? 0 : std::log(amplitude / tolerance) / (zeta * w0);
    }
    if (zeta == 1) {
        // e^(-w0 t) (|x0| + |c| t) falls from t = 1/w0 on; walk it in hundredths.
        const double c = std::abs(v0 + w0 * x0);
        for (double t = 1 / w0; t <= 60; t += 0.01)
            if (std::exp(-w0 * t) * (std::abs(x0) + c * t) < tolerance)
                return t;
        return kNever;
    }
    const double r = w0 * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * w0 + r;
    const double r2 = -zeta * w0 - r;
    if (!(r1 < 0))
        return kNever;
    const double c2 = std::abs((v0 - r1 * x0) / (r2 - r1));
    const double c1 = std::abs(x0 - (v0 - r1 * x0) / (r2 - r1));
    // Each term under half the tolerance.
    const auto under = [tolerance](double c, double rate) {
        return c <= tolerance / 2 ? 0.0 : std::log(2 * c / tolerance) / -rate;
    };
    return std::max(under(c1, r1), under(c2, r2));
}

double Spring::settlingDuration(double tolerance) const
{
    // The last moment on a millisecond grid at which the spring is outside the tolerance. Past settledBy()
    // it never is again, so nothing later is looked at. Springs are made on the click road, where reading
    // the spring at every millisecond up to there costs tens of microseconds; so the spring is read only in
    // a window that ends there, widened backwards until it holds a moment outside (the last one of the
    // window is then the last one of all). The grid's times are summed step by step as a walk from the
    // start would, so the answer is that walk's to the bit.
    constexpr double kStep = 0.001;
    constexpr double kLimit = 30;
    const double until = std::min(kLimit, settledBy(tolerance) + 2 * kStep);
    // The last swing outside lies within about half a period of oscillation of where the bound ends.
    const double zeta = dampingRatio();
    const double w0 = std::sqrt(stiffness / mass);
    double window = 0.01 + (zeta > 0 && zeta < 1 ? std::min(0.25, std::numbers::pi / (w0 * std::sqrt(1 - zeta * zeta))) : 0.04);
    for (;;) {
        const double from = until - window;
        bool found = false;
        double lastOutside = 0;
        for (double t = 0; t <= until; t += kStep)
            if (t >= from && std::abs(value(t) - 1) >= tolerance) {
                lastOutside = t;
                found = true;
            }
        if (found || from <= 0)
            return std::min(kLimit, lastOutside + kStep);
        window *= 4;
    }
}
