// PeakLimiter.h: the last stage of the sound output, which keeps many loud clicks at once from clipping.
// It looks 1 ms ahead: the gain starts to fall 1 ms (the attack) before a peak arrives and reaches what
// that peak needs exactly when it does, so no sample leaves above the ceiling; afterwards it recovers
// with a 50 ms time constant. Sizes its buffers when made (main thread), then runs on the render thread.
#pragma once

#include <cstddef>
#include <vector>

class PeakLimiter
{
public:
    static constexpr float kCeiling = 0.8912509f; // -1 dBFS: room for the peaks a sound card's filters add
    static constexpr double kAttack = 0.001; // seconds, also the look-ahead
    static constexpr double kRelease = 0.050; // seconds, the time constant of the recovery

    explicit PeakLimiter(double sampleRate);

    // The delay the look-ahead adds, in frames.
    std::size_t latency() const noexcept { return m_lookahead; }
    // The gain applied to the last frame processed (1: not limiting).
    float gain() const noexcept { return m_lastGain; }

    // Limits a block in place. [render] no allocation
    void process(float *left, float *right, std::size_t frames) noexcept;

private:
    // Pushes a needed gain into the sliding minimum over the window; gives the minimum.
    float holdMinimum(float needed) noexcept;

    const std::size_t m_lookahead; // frames of delay
    const std::size_t m_window; // lookahead + 1: the frames one peak's gain holds over
    const float m_recovery; // per frame, the share of the way back to 1 the gain recovers

    // The delayed signal.
    std::vector<float> m_delayLeft;
    std::vector<float> m_delayRight;
    std::size_t m_delayAt = 0;

    // The sliding minimum of the needed gains: a queue of (gain, frame) with rising gains.
    struct Held
    {
        float gain;
        std::size_t frame;
    };
    std::vector<Held> m_held;
    std::size_t m_heldFirst = 0;
    std::size_t m_heldCount = 0;
    std::size_t m_frame = 0;

    float m_released = 1; // the held minimum after the recovery's slope
    // The moving average of the released gains over the window, which turns each drop into a 1 ms ramp.
    std::vector<float> m_average;
    std::size_t m_averageAt = 0;
    double m_sum = 0;
    float m_lastGain = 1;
};
