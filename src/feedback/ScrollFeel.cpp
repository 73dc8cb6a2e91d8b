// ScrollFeel.cpp: counting notches, smoothing their rate and choosing which ones sound.
#include "feedback/ScrollFeel.h"

#include <algorithm>

ScrollFeel::Step ScrollFeel::step(double now)
{
    const double gap = now - last;
    double speed = 0;
    if (last < 0 || gap > 0.25) {
        rate = 0;
        last = now;
        count = 1;
    } else {
        // Notches 0.1 s apart read as 10 per second, giving speed (10 − 8) / 32 ≈ 0.06 and pitch ≈
        // 1.0075; the 0.004 s floor caps one reading at 250 per second, and later readings move
        // the rate 35 % of the way.
        const double instant = 1 / std::max(gap, 0.004);
        rate = rate == 0 ? instant : rate + (instant - rate) * 0.35;
        last = now;
        count += 1;
        speed = (rate - 8) / 32;
    }
    Step s;
    s.pitch = speedPitch ? 1 + 0.12 * std::clamp(speed, 0.0, 1.0) : 1;
    // With every set to 3 the 1st, 4th and 7th notches sound; values below 1 count as 1.
    s.play = (count - 1) % std::max(every, 1) == 0;
    return s;
}
