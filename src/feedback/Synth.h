// Synth.h: the synthesizer: pure functions that turn sound records into mono samples. Every built-in sound
// is made here once, when the sound engine loads it (never while a click plays): the press and release
// clicks of the profiles, the scroll ticks of the profiles, the scroll styles and the moments, and the
// seamless loops of the drag styles. No shared state; any thread may call these.
#pragma once

#include "model/DragStyle.h"
#include "model/SoundProfile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Synth {

// Mono 32-bit float samples at the rate they were rendered at.
using Samples = std::vector<float>;
// A playable buffer: samples that never change once made, shared by whoever plays them.
using Buffer = std::shared_ptr<const Samples>;

// Seeds the noise a rendering gets when it is given none, and the drag loops' noise.
inline constexpr std::uint32_t kDefaultSeed = 0x92D68CA2;

// Where in a noise a layer starts reading, in seconds: layers 0 to 7 start 0.06 s apart, layers 8 to 15
// 0.03 s later than the layer eight below them. Layer numbers are fixed per role: 0 the main layer (a
// click's snap, a tick's main layer), 1 the air, 2 to 7 the rattle's bursts, 8 upwards the hits. The span
// (how long the layer reads) is not needed by this window.
double standardWindow(int layer, double span);

// A block of white noise shared by all noise layers of one rendering. Different noises give different takes
// of the same sound.
struct Noise {
    using Window = double (*)(int layer, double span);

    Samples samples; // in -1...1
    Window window = standardWindow;

    // count samples of 32-bit xorshift noise; a seed of 0 counts as kDefaultSeed.
    static Samples xorshift(std::uint32_t seed, int count);
    // Half a second of xorshift noise with the standard window.
    static Noise seeded(std::uint32_t seed, double sampleRate);
};

// The length in frames of a layer that dies away at `decay`: attack, fall and a 3 ms tail.
int envelopeFrames(double decay, double sampleRate);
// A layer's level t seconds after its first frame: a 2 ms linear attack to `amplitude`, an exponential fall
// to 0.0001 at max(decay, 0.003), then a linear 3 ms tail to silence.
double envelope(double t, double amplitude, double decay);
// A band-limited triangle at `phase` (cycles, 0...1): its odd harmonics below half the sample rate, so it
// falls silent rather than alias when `frequency` reaches half the sample rate. Silent below a millionth of half
// the sample rate too, where there would be no end of harmonics.
double triangle(double phase, double frequency, double sampleRate);
// The same for many frames at once, each frame's value exactly as triangle() gives it. Their sums run side
// by side, which is several times faster for low tones with many harmonics.
void triangles(std::span<const double> phases, std::span<const double> frequencies, double sampleRate,
               std::span<double> out);

// The press click (release false) or release click of a profile. `drift` multiplies every frequency (1 in
// this program); without a noise the standard noise of kDefaultSeed is made. The raw sum of the layers:
// the sound bank measures and scales its takes.
Samples click(const SoundProfile &profile, bool release, double sampleRate, double drift = 1,
              const Noise *noise = nullptr);
// One scroll tick.
Samples tick(const SoundProfile::Tick &tick, double sampleRate, double drift = 1, const Noise *noise = nullptr);
// Half a second that loops without a seam, peaking at 0.8 (silence for off).
Samples dragLoop(DragStyle style, double sampleRate);

// The samples as a playable buffer; none when there are none.
Buffer buffer(Samples samples);

} // namespace Synth
