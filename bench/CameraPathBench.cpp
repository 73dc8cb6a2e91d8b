// What the camera path of a one-hour recording costs (216,000 moves, 2,000 clicks): it is worked out
// once before a zoomed copy, a vertical clip or the preview's live zoom starts.
#include "recordings/CameraPath.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

RecordingTrack oneHourTrack()
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> step(-4.0, 4.0);
    RecordingTrack track;
    track.capture = {1, QRectF(0, 0, 1920, 1080), 2, 3840, 2160};
    track.duration = 3600;
    double x = 960, y = 540;
    for (int i = 0; i < 216000; ++i) {
        const double t = i / 60.0;
        x = std::clamp(x + step(random), 0.0, 1920.0);
        y = std::clamp(y + step(random), 0.0, 1080.0);
        track.events.push_back({t, RecordingTrack::Kind::Move, x, y, -1});
        if (i % 108 == 50) {
            track.events.push_back({t + 0.004, RecordingTrack::Kind::Down, x, y, 0});
            track.events.push_back({t + 0.09, RecordingTrack::Kind::Up, x, y, 0});
        }
    }
    return track;
}

void BM_OneHourPath(benchmark::State &state)
{
    const RecordingTrack track = oneHourTrack();
    for (auto _ : state) {
        const CameraPath camera({3840, 2160}, 3600, track, CameraPath::Style::clicks(CameraPath::Style::kDefaultLevel));
        benchmark::DoNotOptimize(camera.path());
    }
    state.SetItemsProcessed(state.iterations() * 3600 * 30);
}
BENCHMARK(BM_OneHourPath)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
