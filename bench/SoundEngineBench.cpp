// The cost of the sound engine's render path, what the output's thread pays every 10 ms: one 480-frame
// block (10 ms at 48 kHz) with all eight click voices sounding at jittered rates, the tone shelf active and
// the limiter working, with and without the drag loop on top; and, for the main thread, one press from
// playClick to the queued command. Inputs come from fixed seeds. Real time is 10 ms per block, so
// "cpu / 10 ms" is the share of one core the output needs.
#include "feedback/Mixer.h"
#include "feedback/SoundEngine.h"
#include "feedback/Synth.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::size_t kBlock = 480;

// Ten seconds of noise per voice, so that voices rarely restart inside the timing.
std::vector<std::vector<float>> voiceMaterial()
{
    std::vector<std::vector<float>> material;
    for (int v = 0; v < Mixer::kClickVoices; ++v) {
        std::vector<float> s = Synth::Noise::xorshift(std::uint32_t(0x1234 + v), 480000);
        for (float &x : s)
            x *= 0.6f;
        material.push_back(std::move(s));
    }
    return material;
}

void keepVoicesSounding(Mixer &mixer, const std::vector<std::vector<float>> &material)
{
    for (int v = 0; v < Mixer::kClickVoices; ++v) {
        if (mixer.voiceSerial(v) != 0)
            continue;
        // Rates as variation and tone make them, spread over 0.9...1.17.
        const float rate = 0.9f + 0.0385f * float(v);
        const float pan = -0.45f + 0.128f * float(v);
        mixer.play(v, {material[std::size_t(v)].data(), material[std::size_t(v)].size(), rate, 0.8f, pan});
    }
}

void renderBlocks(benchmark::State &state, bool withDrag)
{
    const std::vector<std::vector<float>> material = voiceMaterial();
    const Synth::Samples loop = Synth::dragLoop(DragStyle::Pencil, 48000);
    Mixer mixer;
    mixer.setMasterGain(1);
    mixer.setToneGain(3);
    if (withDrag) {
        mixer.setLoopGain(0.4f, 1.2f);
        mixer.startLoop(loop.data(), loop.size());
    }
    std::vector<float> out(2 * kBlock);
    keepVoicesSounding(mixer, material);
    mixer.render(out.data(), kBlock);
    for (auto _ : state) {
        keepVoicesSounding(mixer, material);
        mixer.render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kBlock));
    state.counters["voices"] = Mixer::kClickVoices + (withDrag ? 1 : 0);
}

void BM_RenderBlockEightVoices(benchmark::State &state)
{
    renderBlocks(state, false);
}
BENCHMARK(BM_RenderBlockEightVoices)->Unit(benchmark::kMicrosecond);

void BM_RenderBlockEightVoicesAndDrag(benchmark::State &state)
{
    renderBlocks(state, true);
}
BENCHMARK(BM_RenderBlockEightVoicesAndDrag)->Unit(benchmark::kMicrosecond);

// The main thread's share of a press: take choice, random draws, queueing the voice command.
void BM_PlayClick(benchmark::State &state)
{
    VirtualScheduler scheduler;
    QRandomGenerator random(7);
    SoundEngine::Config config;
    config.random = &random;
    SoundEngine engine(scheduler, std::move(config));
    const SoundChoice crisp = SoundChoice::builtin(SoundProfile::ID::Crisp);
    std::vector<float> out(2 * 64);
    for (auto _ : state) {
        engine.playClick(crisp, SoundEngine::Phase::Down);
        state.PauseTiming();
        engine.renderOffline(out.data(), 1); // takes the command, so the queue never fills
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayClick)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
