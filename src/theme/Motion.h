// Motion.h: one named animation of the theme, either a spring (response and damping fraction) or a timing
// curve over a fixed duration, evaluated as progress (0 at the start, settling at 1) over elapsed seconds.
// Pure value; the duration of a spring is worked out once, when the value is made.
#pragma once

#include "motion/CubicBezier.h"
#include "motion/Spring.h"

class Motion
{
public:
    enum class Kind {
        Spring,
        Curve,
    };

    // A spring with this response (seconds) and damping fraction; it ends once it stays within a thousandth of
    // the distance of its target.
    static Motion spring(double response, double dampingFraction);
    // A timing curve lasting `seconds`.
    static Motion curve(const CubicBezier &curve, double seconds);
    static Motion easeOut(double seconds) { return curve(CubicBezier::easeOut(), seconds); }

    Kind kind() const { return m_kind; }
    // Seconds until the motion has ended: the curve's duration, or the spring's settling time.
    double duration() const { return m_duration; }
    // Progress `elapsed` seconds after the start: 0 before it, exactly 1 from duration() on; a spring may
    // overshoot 1 before that.
    double progress(double elapsed) const;
    // The same spring starting with `velocity` (whole distances per second); a curve is returned unchanged.
    Motion withInitialVelocity(double velocity) const;
    // Rate of change of the progress (per second) at `elapsed`.
    double velocity(double elapsed) const;

    const Spring &springParameters() const { return m_spring; }

private:
    Motion() = default;

    Kind m_kind = Kind::Curve;
    Spring m_spring;
    CubicBezier m_curve;
    double m_duration = 0;
};
