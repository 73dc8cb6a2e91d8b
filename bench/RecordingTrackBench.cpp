// What reading and writing a five-minute pointer track costs (18,000 moves and 600 clicks): the file is
// written after every recording and read by the preview, the zoom and the exports.
#include "recorder/RecordingTrack.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Builds the same track on every call, because the fixed seed gives the same random walk; both
// benchmarks therefore time identical data. 18,000 moves at 60 a second span the 300 s set as the
// duration.
RecordingTrack fiveMinuteTrack()
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> step(-4.0, 4.0);
    RecordingTrack track;
    track.capture = {1, QRectF(0, 0, 1920, 1080), 2, 3840, 2160};
    track.createdAt = QDateTime(QDate(2025, 3, 4), QTime(8, 5, 7), QTimeZone::utc());
    track.duration = 300;
    track.video = QStringLiteral("Zinnet Recording 2025-03-04 at 09.05.07.mov");
    double x = 960, y = 540;
    for (int i = 0; i < 18000; ++i) {
        const double t = i / 60.0;
        x += step(random);
        y += step(random);
        track.events.push_back({t, RecordingTrack::Kind::Move, x, y, -1});
        // Fires once per 60 moves, half a second into each second of track: 300 presses, each a
        // Down 4 ms and an Up 90 ms after its move, giving 600 click events.
        if (i % 60 == 30) {
            track.events.push_back({t + 0.004, RecordingTrack::Kind::Down, x, y, 0});
            track.events.push_back({t + 0.09, RecordingTrack::Kind::Up, x, y, 0});
        }
    }
    return track;
}

void BM_EncodeTrack(benchmark::State &state)
{
    const RecordingTrack track = fiveMinuteTrack();
    for (auto _ : state)
        benchmark::DoNotOptimize(track.encoded());
    // Counts every event, 18,600 per encode, so the rate compares with the decode benchmark's.
    state.SetItemsProcessed(state.iterations() * std::int64_t(track.events.size()));
}
BENCHMARK(BM_EncodeTrack)->Unit(benchmark::kMillisecond);

void BM_DecodeTrack(benchmark::State &state)
{
    // Encoded once, outside the timed loop, so only decoding is measured.
    const QByteArray bytes = *fiveMinuteTrack().encoded();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordingTrack::decode(bytes, now));
    // 18,600 is the event count of fiveMinuteTrack: 18,000 moves plus 300 Downs and 300 Ups.
    state.SetItemsProcessed(state.iterations() * 18600);
}
BENCHMARK(BM_DecodeTrack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
