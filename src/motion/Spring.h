// Spring.h: a damped spring moving from 0 to 1, the motion of spring animations. Described either
// physically (mass, stiffness, damping, initial velocity) or by response and damping fraction
// (response = the period of the undamped spring in seconds). Pure.
#pragma once

struct Spring {
    double mass = 1;
    double stiffness = 100;
    double damping = 10;
    double initialVelocity = 0; // in units of the whole distance per second

    // The spring with this response (seconds) and damping fraction (1 = critically damped).
    static Spring fromResponse(double response, double dampingFraction);

    double dampingRatio() const;
    // Progress at `seconds` after the start: 0 at the start, settling at 1, overshooting when underdamped.
    double value(double seconds) const;
    // The time after which the progress stays within `tolerance` of 1 (of the distance), to a millisecond.
    double settlingDuration(double tolerance = 0.001) const;
    // A time after which the progress never again leaves `tolerance` of 1 (not the first such time); infinity
    // for a spring that never settles.
    double settledBy(double tolerance = 0.001) const;
};
