// Waveform.h: the bar levels of the small waveform glyphs on the sound cards and custom-sound rows. A set of
// sounds is measured together, so their bars share one decibel scale. Pure functions; any thread.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace Waveform {

// For each sound, `bars` levels from 0 to 1, left to right in time. Every sound is measured with the same bar
// width: the first `window` samples (or the longest sound, if shorter or no window) split into `bars`
// steps, each bar the loudest absolute sample of its step; a sound that ends early leaves its last bars 0.
// Levels are linear in decibels: `loudest` (or the loudest bar of the whole set) is 1, `range` decibels
// below it 0. When that reference is not above 0 the linear peaks are given unchanged. Empty when `bars` is
// below 1 or there is nothing to measure.
std::vector<std::vector<float>> peaks(std::span<const std::span<const float>> samples, int bars,
                                      std::optional<int> window, float range, std::optional<float> loudest);

// The same for sounds kept by key (a profile id, a custom-sound slot).
template <class Key>
std::map<Key, std::vector<float>> peaks(const std::map<Key, std::vector<float>> &samples, int bars,
                                        std::optional<int> window, float range, std::optional<float> loudest)
{
    std::vector<std::span<const float>> spans;
    spans.reserve(samples.size());
    for (const auto &[key, list] : samples)
        spans.emplace_back(list);
    std::vector<std::vector<float>> levels = peaks(spans, bars, window, range, loudest);
    std::map<Key, std::vector<float>> out;
    if (levels.empty())
        return out;
    auto level = levels.begin();
    for (const auto &[key, list] : samples)
        out.emplace(key, std::move(*level++));
    return out;
}

} // namespace Waveform
