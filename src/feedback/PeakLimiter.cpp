// PeakLimiter.cpp: needed gain per frame → sliding minimum over the look-ahead → release slope →
// moving average over the look-ahead → applied to the delayed frame. The average of gains that all lie
// at or below a peak's needed gain during its window cannot exceed it, which is what makes the ceiling hold.
#include "feedback/PeakLimiter.h"

#include <algorithm>
#include <cmath>

PeakLimiter::PeakLimiter(double sampleRate)
    : m_lookahead(std::max<std::size_t>(1, std::size_t(std::lround(kAttack * sampleRate))))
    , m_window(m_lookahead + 1)
    , m_recovery(float(1 - std::exp(-1 / (kRelease * sampleRate))))
    , m_delayLeft(m_lookahead, 0.0f)
    , m_delayRight(m_lookahead, 0.0f)
    , m_held(m_window)
    , m_average(m_window, 1.0f)
    , m_sum(double(m_window))
{
}

namespace {

// i + step within a ring of `size`, for i < size and step <= size: cheaper than a division per frame.
std::size_t wrap(std::size_t i, std::size_t step, std::size_t size)
{
    i += step;
    return i >= size ? i - size : i;
}

} // namespace

float PeakLimiter::holdMinimum(float needed) noexcept
{
    const std::size_t capacity = m_held.size();
    // Drop what has left the window, then every held gain that the new one undercuts.
    while (m_heldCount > 0 && m_held[m_heldFirst].frame + m_window <= m_frame) {
        m_heldFirst = wrap(m_heldFirst, 1, capacity);
        --m_heldCount;
    }
    while (m_heldCount > 0 && m_held[wrap(m_heldFirst, m_heldCount - 1, capacity)].gain >= needed)
        --m_heldCount;
    m_held[wrap(m_heldFirst, m_heldCount, capacity)] = {needed, m_frame};
    ++m_heldCount;
    return m_held[m_heldFirst].gain;
}

void PeakLimiter::process(float *left, float *right, std::size_t frames) noexcept
{
    for (std::size_t i = 0; i < frames; ++i) {
        // A sample that is not a finite number would poison the gain and the output: it becomes silence.
        const float l = std::isfinite(left[i]) ? left[i] : 0.0f;
        const float r = std::isfinite(right[i]) ? right[i] : 0.0f;
        const float peak = std::max(std::abs(l), std::abs(r));
        const float needed = peak > kCeiling ? kCeiling / peak : 1.0f;
        const float held = holdMinimum(needed);
        ++m_frame;
        m_released = std::min(held, m_released + (1 - m_released) * m_recovery);

        m_sum += double(m_released) - double(m_average[m_averageAt]);
        m_average[m_averageAt] = m_released;
        m_averageAt = wrap(m_averageAt, 1, m_window);
        const float gain = std::min(1.0f, float(m_sum / double(m_window)));

        const float delayedLeft = m_delayLeft[m_delayAt];
        const float delayedRight = m_delayRight[m_delayAt];
        m_delayLeft[m_delayAt] = l;
        m_delayRight[m_delayAt] = r;
        m_delayAt = wrap(m_delayAt, 1, m_lookahead);
        left[i] = std::clamp(delayedLeft * gain, -kCeiling, kCeiling);
        right[i] = std::clamp(delayedRight * gain, -kCeiling, kCeiling);
        m_lastGain = gain;
    }
}
