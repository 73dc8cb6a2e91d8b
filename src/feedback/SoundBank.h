// SoundBank.h: renders the takes of a sound from ten fixed noise sources, so the sound varies a little from
// click to click without ever changing character. Takes that would peak over 0.8 are set aside and used only
// when the quiet ones run out, scaled down to 0.8. Pure functions; the engine calls them on the main thread
// while it loads sounds.
#pragma once

#include "feedback/Synth.h"

#include <functional>
#include <span>
#include <vector>

namespace SoundBank {

// Running counts of synthesized takes that peaked over 0.8.
struct Report {
    int rejected = 0;   // renders that peaked over 0.8
    int normalised = 0; // such renders scaled to a peak of 0.8 and used
};

// Renders one take against a noise source. For a click or tick, prepare its SoundRecipe once and render that:
// the same samples as Synth::click or Synth::tick, at a fraction of the cost per take.
using Render = std::function<Synth::Samples(const Synth::Noise &noise)>;

inline constexpr int kNoiseCount = 10;
inline constexpr float kPeakLimit = 0.8f;

// The ten noise sources, half a second each with the standard window. Source 0 is the noise a rendering
// gets when it is given none.
std::vector<Synth::Noise> noises(double sampleRate);

// Up to `count` takes: the renders of the sources in order, keeping those that peak at 0.8 or less (an empty
// render too) until `count` are kept; when too few are quiet, the loud ones fill the places, quietest first,
// scaled to a peak of 0.8. Sources are rendered only as long as places are free.
std::vector<Synth::Samples> takes(std::span<const Synth::Noise> noises, int count, Report &report,
                                  const Render &render);

} // namespace SoundBank
