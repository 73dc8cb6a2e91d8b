// CubicBezier.cpp: evaluation of the easing curve.
#include "motion/CubicBezier.h"

#include <cmath>

double CubicBezier::operator()(double t) const
{
    // NaN fails both comparisons, so it is not clamped and goes on into the curve unchanged.
    if (t <= 0)
        t = 0;
    else if (t > 1)
        t = 1;

    const auto x = [this](double s) { return 3 * (1 - s) * (1 - s) * s * x1 + 3 * (1 - s) * s * s * x2 + s * s * s; };
    const auto y = [this](double s) { return 3 * (1 - s) * (1 - s) * s * y1 + 3 * (1 - s) * s * s * y2 + s * s * s; };
    const auto dx = [this](double s) {
        // The derivative of x with respect to s. Newton's method divides by it, and both end
        // points of the curve are fixed at 0 and 1.
        return 3 * (1 - s) * (1 - s) * x1 + 6 * (1 - s) * s * (x2 - x1) + 3 * s * s * (1 - x2);
    };

    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double error = x(s) - t;
        if (std::abs(error) < 1e-5)
            return y(s);
        const double slope = dx(s);
        // A near-flat x would send the Newton step far off. For example, at s = 0 with x1 = 0 the
        // slope is 0, so the loop leaves and bisection takes over.
        if (std::abs(slope) < 1e-6)
            break;
        s -= error / slope;
    }

    // Bisection keeps lo where x is below t and hi where x is at or above it. After 30 halvings
    // the interval is about 1e-9 wide.
    double lo = 0;
    double hi = 1;
    s = t;
    for (int i = 0; i < 30; ++i) {
        const double xs = x(s);
        if (std::abs(xs - t) < 1e-5)
            return y(s);
        if (xs < t)
            lo = s;
        else
            hi = s;
        s = (lo + hi) / 2;
    }
    // No point met the tolerance, so the last midpoint is used.
    return y(s);
}
