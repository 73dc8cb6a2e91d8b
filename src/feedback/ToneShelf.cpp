// ToneShelf.cpp: the shelf's design and filtering.
#include "feedback/ToneShelf.h"

#include <cmath>
#include <initializer_list>

void ToneShelf::setGain(float decibels) noexcept
{
    if (!std::isfinite(decibels))
        decibels = 0;
    if (decibels == m_gain)
        return;
    m_gain = decibels;
    const bool bypass = std::abs(decibels) < kBypassBelow;
    if (m_bypassed && !bypass)
        m_left = m_right = Section {};
    m_bypassed = bypass;
    if (bypass)
        return;

    const double a = std::pow(10.0, decibels / 40.0);
    const double w0 = 2 * M_PI * kFrequency / kSampleRate;
    const double cosW = std::cos(w0);
    const double alpha = std::sin(w0) / 2 * std::sqrt(2.0); // slope 1
    const double rootA = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * cosW + rootA;
    m_b0 = a * ((a + 1) + (a - 1) * cosW + rootA) / a0;
    m_b1 = -2 * a * ((a - 1) + (a + 1) * cosW) / a0;
    m_b2 = a * ((a + 1) + (a - 1) * cosW - rootA) / a0;
    m_a1 = 2 * ((a - 1) - (a + 1) * cosW) / a0;
    m_a2 = ((a + 1) - (a - 1) * cosW - rootA) / a0;
}

void ToneShelf::process(float *left, float *right, std::size_t frames) noexcept
{
    if (m_bypassed)
        return;
    const auto run = [this](float *samples, std::size_t count, Section &s) {
        for (std::size_t i = 0; i < count; ++i) {
            const double x = samples[i];
            const double y = m_b0 * x + s.z1;
            s.z1 = m_b1 * x - m_a1 * y + s.z2;
            s.z2 = m_b2 * x - m_a2 * y;
            samples[i] = float(y);
        }
    };
    run(left, frames, m_left);
    run(right, frames, m_right);
    // After a sound the state decays towards zero; below any audible level it is set to zero, so that the
    // filter never computes with denormal numbers, which are slow on most processors. A state that is no
    // longer a finite number (an infinite input) would stay so for ever: the filter starts afresh.
    for (Section *section : {&m_left, &m_right}) {
        for (double *z : {&section->z1, &section->z2})
            if (std::abs(*z) < 1e-20)
                *z = 0;
        if (!std::isfinite(section->z1) || !std::isfinite(section->z2))
            *section = Section {};
    }
}
