// How long the synthesizer takes to render what the sound engine can ask for: every take of the whole
// catalogue (37 profiles × press, release and tick, the scroll styles, the moments and the drag loops), and
// the five takes of a single sound, at 48 kHz on one core. Each sound's noise-independent layers are
// prepared once (SoundRecipe) and its takes rendered against the ten shared noise sources, as the engine
// does; the "unprepared" variant renders each take from scratch for comparison.
#include "feedback/SoundBank.h"
#include "feedback/SoundRecipe.h"
#include "model/Moment.h"
#include "model/ScrollStyle.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kRate = 48000;
constexpr int kTakes = 5;

std::size_t takesOf(const SoundRecipe &recipe, const std::vector<Synth::Noise> &noises, SoundBank::Report &report)
{
    const auto takes = SoundBank::takes(noises, kTakes, report,
                                        [&](const Synth::Noise &noise) { return recipe.render(noise); });
    benchmark::DoNotOptimize(takes.data());
    return takes.size();
}

void BM_WholeCatalogue(benchmark::State &state)
{
    std::size_t takes = 0;
    int rejected = 0, normalised = 0;
    for (auto _ : state) {
        takes = 0;
        SoundBank::Report report;
        const std::vector<Synth::Noise> noises = SoundBank::noises(kRate);
        for (const SoundProfile &p : SoundProfile::all()) {
            takes += takesOf(SoundRecipe::click(p, false, kRate), noises, report);
            takes += takesOf(SoundRecipe::click(p, true, kRate), noises, report);
            takes += takesOf(SoundRecipe::tick(p.tick, kRate), noises, report);
        }
        for (const auto &[style, name] : kScrollStyleNames)
            if (const auto &tick = scrollStyleInfo(style).tick)
                takes += takesOf(SoundRecipe::tick(*tick, kRate), noises, report);
        for (const auto &[moment, name] : kMomentNames)
            takes += takesOf(SoundRecipe::tick(momentTick(moment), kRate), noises, report);
        for (const auto &[style, name] : kDragStyleNames) {
            if (style == DragStyle::Off)
                continue;
            const Synth::Samples loop = Synth::dragLoop(style, kRate);
            benchmark::DoNotOptimize(loop.data());
            ++takes;
        }
        rejected = report.rejected;
        normalised = report.normalised;
    }
    state.counters["takes"] = double(takes);
    state.counters["rejected"] = double(rejected);
    state.counters["normalised"] = double(normalised);
    state.SetItemsProcessed(state.iterations() * std::int64_t(takes));
}
BENCHMARK(BM_WholeCatalogue)->Unit(benchmark::kMillisecond);

// The five press takes of one profile (argument: its catalogue position), noise sources made beforehand.
void BM_OneSoundsTakes(benchmark::State &state)
{
    const SoundProfile &p = SoundProfile::all()[std::size_t(state.range(0))];
    const std::vector<Synth::Noise> noises = SoundBank::noises(kRate);
    for (auto _ : state) {
        SoundBank::Report report;
        benchmark::DoNotOptimize(takesOf(SoundRecipe::click(p, false, kRate), noises, report));
    }
    state.SetLabel(SoundProfile::idText(p.id).toStdString());
    state.SetItemsProcessed(state.iterations() * kTakes);
}
BENCHMARK(BM_OneSoundsTakes)->DenseRange(0, SoundProfile::kCount - 1)->Unit(benchmark::kMicrosecond);

void BM_OneSoundsTakesUnprepared(benchmark::State &state)
{
    const SoundProfile &p = SoundProfile::all()[std::size_t(state.range(0))];
    const std::vector<Synth::Noise> noises = SoundBank::noises(kRate);
    for (auto _ : state) {
        SoundBank::Report report;
        const auto takes = SoundBank::takes(noises, kTakes, report, [&](const Synth::Noise &noise) {
            return Synth::click(p, false, kRate, 1, &noise);
        });
        benchmark::DoNotOptimize(takes.data());
    }
    state.SetLabel(SoundProfile::idText(p.id).toStdString());
    state.SetItemsProcessed(state.iterations() * kTakes);
}
BENCHMARK(BM_OneSoundsTakesUnprepared)
    ->Arg(int(SoundProfile::ID::Crisp))
    ->Arg(int(SoundProfile::ID::Ghost))
    ->Arg(int(SoundProfile::ID::Cassette))
    ->Unit(benchmark::kMicrosecond);

void BM_NoiseSources(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SoundBank::noises(kRate).data());
    state.SetItemsProcessed(state.iterations() * SoundBank::kNoiseCount);
}
BENCHMARK(BM_NoiseSources)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
