// Resampler.h: reads a mono buffer at any fractional position with a windowed-sinc interpolator, which is
// how the mixer's voices change a sound's rate (speed and pitch together). Reading faster than the
// buffer's rate narrows the filter so that nothing folds back into the audible band. The tables are
// built once on the main thread (shared()) and only read afterwards, so the render thread may use them.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class Resampler
{
public:
    // 32 taps with a Kaiser window (beta 8): about 80 dB of stop-band rejection; positions between the 128
    // tabulated phases are interpolated linearly.
    static constexpr int kTaps = 32;
    static constexpr int kPhases = 128;
    // The range a voice's rate is held to (what varispeed units allow).
    static constexpr float kMinRate = 0.25f;
    static constexpr float kMaxRate = 4.0f;

    // The tables; the first call builds them and must come from the main thread, before rendering.
    static const Resampler &shared();

    // The filter band to read at `rate` with: reading at rate 1 or slower keeps the full band (and at whole
    // positions gives the samples exactly); faster reading gets a narrower band, so that what would fold
    // back below 18 kHz is 80 dB down. Up to rate 2 the sound stays flat to 15 kHz; the extreme rates near 4
    // sound dull rather than rough.
    int band(float rate) const noexcept;

    // The signal at position `index + fraction` (0 ≤ fraction < 1) of `frames` samples; outside the buffer
    // the signal is silence. [any] no allocation
    float at(const float *data, std::int64_t frames, std::int64_t index, float fraction, int band) const noexcept
    {
        return read(data, frames, index, fraction, band, false);
    }
    // The same for a loop: the buffer repeats without a seam; `index` lies in 0...frames - 1.
    float atLooped(const float *data, std::int64_t frames, std::int64_t index, float fraction, int band) const noexcept
    {
        return read(data, frames, index, fraction, band, true);
    }

    // How far the filter reaches past a position on either side: a sound has finished once its position is
    // this far past its last sample.
    static constexpr int kReach = kTaps / 2;

private:
    static constexpr int kFirstTap = -(kTaps / 2 - 1); // the offset of tap 0 from the whole position
    // Four lanes of floats: the compiler's portable vector type, which keeps the inner loop in registers.
    using Lanes = float __attribute__((vector_size(16)));
    static constexpr int kLanes = 4;

    Resampler();

    // Row r of a band filters a position r / kPhases past a whole sample; tap k weighs the sample at
    // index + kFirstTap + k. Beside each row lies its difference to the next row, for the linear blend.
    std::size_t rowOffset(int band, int phase) const noexcept
    {
        return (std::size_t(band) * kPhases + std::size_t(phase)) * kTaps;
    }

    float read(const float *data, std::int64_t frames, std::int64_t index, float fraction, int band,
        bool looped) const noexcept
    {
        const float scaled = fraction * kPhases;
        const int phase = std::min(int(scaled), kPhases - 1);
        const std::size_t row = rowOffset(band, phase);
        const float blend = scaled - float(phase);
        const std::int64_t first = index + kFirstTap;
        if (first >= 0 && first + kTaps <= frames) [[likely]]
            return dot(data + first, row, blend);
        return readEdge(data, frames, first, row, blend, looped);
    }
    // Near the ends: gathers the window, with silence (or the loop's other end) beyond the buffer.
    float readEdge(const float *data, std::int64_t frames, std::int64_t first, std::size_t row, float blend,
        bool looped) const noexcept;

    static Lanes load(const float *p) noexcept
    {
        Lanes v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    float dot(const float *samples, std::size_t row, float blend) const noexcept
    {
        const float *taps = m_taps.data() + row;
        const float *deltas = m_deltas.data() + row;
        const Lanes b = {blend, blend, blend, blend};
        Lanes sum0 = {};
        Lanes sum1 = {};
        for (int k = 0; k < kTaps; k += 2 * kLanes) {
            sum0 += load(samples + k) * (load(taps + k) + b * load(deltas + k));
            sum1 += load(samples + k + kLanes) * (load(taps + k + kLanes) + b * load(deltas + k + kLanes));
        }
        const Lanes sum = sum0 + sum1;
        return (sum[0] + sum[2]) + (sum[1] + sum[3]);
    }

    std::vector<float> m_taps; // bands × kPhases rows × kTaps
    std::vector<float> m_deltas; // the same shape: the next row minus this one
};
