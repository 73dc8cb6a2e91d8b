// Waveform.cpp: measuring bars and putting them on the shared decibel scale.
#include "feedback/Waveform.h"

#include <algorithm>
#include <cmath>

// Every sound is cut into bars of one width, taken from the longest sound or the window. The
// sounds' levels are then scaled against one shared reference. So a quiet sound draws lower bars
// than a loud one in the same set.
std::vector<std::vector<float>> Waveform::peaks(std::span<const std::span<const float>> samples, int bars,
                                                std::optional<int> window, float range,
                                                std::optional<float> loudest)
{
    if (bars < 1)
        return {};
    std::size_t longest = 0;
    for (const auto &list : samples)
        longest = std::max(longest, list.size());
    // Worked span: for a longest sound of 1000 samples, a window of 480 gives 480, no window gives
    // 1000, and a window of 2000 also gives 1000.
    const long span = !window || long(longest) < *window ? long(longest) : *window;
    if (span < 1)
        return {};
    // The step is floored and is at least 1. For example, a span of 480 with 40 bars gives 12
    // samples per bar, and a span of 10 with 40 bars gives 1.
    const std::size_t step = std::size_t(std::max(span / bars, 1L));

    std::vector<std::vector<float>> out;
    out.reserve(samples.size());
    // This value is shared across all sounds, so with no `loudest` given every sound is scaled
    // against the set's loudest bar.
    float loudestBar = 0;
    for (const auto &list : samples) {
        std::vector<float> levels(std::size_t(bars), 0.0f);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const std::size_t start = i * step;
            // A sound that runs out stops here, and its remaining bars keep the 0 they were
            // created with.
            if (start >= list.size())
                break;
            const std::size_t end = std::min(start + step, list.size());
            float peak = 0;
            for (std::size_t n = start; n < end; ++n)
                peak = std::max(peak, std::abs(list[n]));
            levels[i] = peak;
            loudestBar = std::max(loudestBar, peak);
        }
        out.push_back(std::move(levels));
    }

    const float ref = loudest.value_or(loudestBar);
    // The negated test also sends a NaN reference down this path, not only 0.
    if (!(ref > 0))
        return out;
    for (auto &levels : out) {
        for (float &p : levels) {
            if (!(p > 0)) {
                p = 0;
                continue;
            }
            // Worked level: with ref 1 and range 60, p 0.1 is -20 dB, giving -20/60 + 1 ≈ 0.667. p
            // equal to ref gives 1, anything above ref clamps to 1, and anything quieter than -60
            // dB becomes 0.
            const float d = 20.0f * std::log10(p / ref) / range + 1.0f;
            p = d >= 0 ? std::min(d, 1.0f) : 0.0f;
        }
    }
    return out;
}
