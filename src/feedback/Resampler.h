// Resampler.h: reads a mono buffer at any fractional position with a windowed-sinc interpolator, which is
// how the mixer's voices change a sound's rate (speed and pitch together). Reading faster than the
// buffer's rate narrows the filter so that nothing folds back into the audible band. The tables are
// built once on the main thread (shared()) and only read afterwards, so the render thread may use them.
#pragma once

#include <cstddef>
#include <cstdint>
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
    float at(const float *data, std::int64_t frames, std::int64_t index, float fraction, int band) const noexcept;
    // The same for a loop: the buffer repeats without a seam; `index` lies in 0...frames - 1.
    float atLooped(const float *data, std::int64_t frames, std::int64_t index, float fraction, int band) const noexcept;

    // How far the filter reaches past a position on either side: a sound has finished once its position is
    // this far past its last sample.
    static constexpr int kReach = kTaps / 2;

private:
    Resampler();

    // The taps for phase row `phase` (0...kPhases) of `band`: row p filters a position p / kPhases past a
    // whole sample; tap k weighs the sample at index - (kTaps / 2 - 1) + k.
    const float *row(int band, int phase) const noexcept
    {
        return m_table.data() + (band * (kPhases + 1) + phase) * kTaps;
    }
    static float dot(const float *samples, const float *row0, float blend) noexcept;

    std::vector<float> m_table; // bands × (kPhases + 1) rows × kTaps
};
