// DragState.cpp: the glide and the fade.
#include "feedback/DragState.h"

#include <algorithm>
#include <cmath>

// Nothing changes once end() has set fading, so late pointer samples cannot raise the level of a
// drag that has ended.
void DragState::follow(double speed)
{
    if (fading)
        return;
    // NaN counts as rest. Speed is scaled against kFullSpeed and held to 0...1, so 900 points per
    // second gives s = 0.5.
    const double s = std::isnan(speed) ? 0.0 : std::clamp(speed / kFullSpeed, 0.0, 1.0);
    // At s = 0.5 the level is 0.5^0.7 ≈ 0.62 of the style's level.
    targetLevel = dragStyleLevel(style) * std::pow(s, kLevelExponent);
    // At s = 0.5 the rate is 0.85 + 0.45 × 0.5 = 1.075.
    targetRate = kRestRate + kRateSpan * s;
}

void DragState::end()
{
    targetLevel = 0;
    fading = true;
}

bool DragState::step(double dt)
{
    if (!fading) {
        // Exponential glide that does not depend on the step size; at dt = 1/60, k ≈ 0.43.
        const double k = 1 - std::exp(-dt / kSmoothing);
        level += k * (targetLevel - level);
        rate += k * (targetRate - rate);
        return false;
    }
    // The fade never shrinks by less than kFadeFloor's pace, so it reaches kSilence in finite
    // time. The rate keeps its last value.
    level -= (dt / kFade) * std::max(level, kFadeFloor);
    return level <= kSilence;
}
