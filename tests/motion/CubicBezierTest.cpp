// The easing curve: clamping, exact and iterative cases, the bisection fallback and NaN.
#include "motion/CubicBezier.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CubicBezier, EvaluatesKnownCurves)
{
    struct Case {
        CubicBezier curve;
        double t;
        double expected;
        double tolerance;
    };
    const CubicBezier outExpo {0.16, 1, 0.3, 1};
    const Case cases[] = {
        {outExpo, 0, 0, 0},
        {outExpo, 1, 1, 0},
        {outExpo, -0.2, 0, 0},
        {outExpo, 1.7, 1, 0},
        {outExpo, 0.5, 0.971780, 1e-6},
        {CubicBezier::easeInOut(), 0.5, 0.5, 0},
        {{0, 0, 0, 1}, 0.001, 0.0280, 5e-4}, // Newton overshoots; bisection from s = t settles it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(c.curve(c.t), c.expected, c.tolerance);
    }
}

TEST(CubicBezier, NotANumberStaysNotANumber)
{
    EXPECT_TRUE(std::isnan(CubicBezier {0.16, 1, 0.3, 1}(std::nan(""))));
}
