// BurstRenderer.cpp: silence or a square-wave burst, block by block.
#include "support/BurstRenderer.h"

void BurstRenderer::render(float *out, std::size_t frames) noexcept
{
    // exchange clears the request as it reads it, so one request starts one burst. A request that
    // arrives mid-burst starts the burst over.
    if (m_requested.exchange(false, std::memory_order_acq_rel)) {
        m_remaining = m_burstFrames;
        m_started.fetch_add(1, std::memory_order_acq_rel);
    }
    constexpr std::size_t kHalfPeriod = 20; // 1.2 kHz at 48 kHz
    for (std::size_t i = 0; i < frames; ++i) {
        float value = 0.f;
        if (m_remaining > 0) {
            // Burst frames 0–19 are +kLevel and 20–39 are -kLevel: a 40-frame period, 48000 / 40 =
            // 1200 Hz.
            value = ((m_burstFrames - m_remaining) / kHalfPeriod) % 2 == 0 ? kLevel : -kLevel;
            --m_remaining;
        }
        out[2 * i] = value;
        out[2 * i + 1] = value;
    }
}
