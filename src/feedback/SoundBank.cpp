// SoundBank.cpp: noise sources and choosing the takes.
#include "feedback/SoundBank.h"

#include <algorithm>
#include <cmath>

std::vector<Synth::Noise> SoundBank::noises(double sampleRate)
{
    std::vector<Synth::Noise> out;
    out.reserve(kNoiseCount);
    // Source i is seeded at kDefaultSeed plus i steps of a fixed stride, so source 0 gets
    // kDefaultSeed itself.
    for (std::uint32_t i = 0; i < kNoiseCount; ++i)
        out.push_back(Synth::Noise::seeded(Synth::kDefaultSeed + i * 0x9E3779B9u, sampleRate));
    return out;
}

std::vector<Synth::Samples> SoundBank::takes(std::span<const Synth::Noise> noises, int count, Report &report,
                                             const Render &render)
{
    struct Loud {
        Synth::Samples samples;
        float peak;
    };
    std::vector<Synth::Samples> accepted;
    std::vector<Loud> loud;
    // Report counts are added to and never reset, so one Report can gather several calls; a count
    // of zero or less renders nothing.
    for (const Synth::Noise &noise : noises) {
        if (int(accepted.size()) >= count)
            break;
        Synth::Samples samples = render(noise);
        float peak = 0;
        for (const float s : samples)
            peak = std::max(peak, std::abs(s));
        if (peak <= kPeakLimit) {
            accepted.push_back(std::move(samples));
        } else {
            ++report.rejected;
            loud.push_back({std::move(samples), peak});
        }
    }
    // Stable, so loud takes with equal peaks keep their source order.
    std::stable_sort(loud.begin(), loud.end(), [](const Loud &a, const Loud &b) { return a.peak < b.peak; });
    for (Loud &l : loud) {
        if (int(accepted.size()) >= count)
            break;
        // A peak of 1.6 gives a scale of 0.5, bringing the take's peak down to 0.8.
        const float scale = kPeakLimit / l.peak;
        for (float &s : l.samples)
            s *= scale;
        accepted.push_back(std::move(l.samples));
        ++report.normalised;
    }
    return accepted;
}
