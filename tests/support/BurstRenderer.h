// BurstRenderer.h: a render function for AudioStream that plays silence, and a short loud burst
// whenever the main thread asks, so that tests and the latency benchmark can find it at a monitor.
#pragma once

#include <atomic>
#include <cstddef>

class BurstRenderer
{
public:
    static constexpr float kLevel = 0.5f;

    // `frames`: the length of one burst, at 48 kHz.
    explicit BurstRenderer(std::size_t frames = 240)
        : m_burstFrames(frames)
    {
    }

    // The next block the stream renders starts a burst. [main]
    void request() { m_requested.store(true, std::memory_order_release); }
    // Bursts started so far. [any]
    unsigned started() const { return m_started.load(std::memory_order_acquire); }

    // Interleaved stereo; a 1.2 kHz square wave at kLevel while a burst lasts. [render]
    void render(float *out, std::size_t frames) noexcept;

private:
    const std::size_t m_burstFrames;
    std::atomic<bool> m_requested{false};
    std::atomic<unsigned> m_started{0};
    std::size_t m_remaining = 0; // [render]
};
