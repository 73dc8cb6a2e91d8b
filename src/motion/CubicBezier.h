// CubicBezier.h: an easing curve through (0,0) and (1,1) with two inner control points, the timing
// curve of animations ("ease out" is (0, 0, 0.58, 1)). Pure and allocation-free: it runs every frame.
#pragma once

struct CubicBezier {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    // Eased progress for time progress t (clamped to 0...1; NaN passes through as NaN): Newton's method
    // from s = t for at most 8 steps, then bisection from s = t for at most 30, tolerance 1e-5 on x.
    double operator()(double t) const;

    static constexpr CubicBezier linear() { return {0, 0, 1, 1}; }
    static constexpr CubicBezier easeIn() { return {0.42, 0, 1, 1}; }
    static constexpr CubicBezier easeOut() { return {0, 0, 0.58, 1}; }
    static constexpr CubicBezier easeInOut() { return {0.42, 0, 0.58, 1}; }
};
