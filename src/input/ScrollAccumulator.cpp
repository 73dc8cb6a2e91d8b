// ScrollAccumulator.cpp: the threshold rule.
#include "input/ScrollAccumulator.h"

#include <cmath>

bool ScrollAccumulator::addPoints(double points, double thresholdPoints)
{
    // NaN, infinities, zero and negative distances add nothing, so scrolling back never lowers the
    // running total.
    if (!std::isfinite(points) || points <= 0)
        return false;
    m_points += points;
    if (m_points < thresholdPoints)
        return false;
    m_points = 0;
    return true;
}
