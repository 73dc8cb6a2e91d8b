// What counting costs the main thread on a ten-year record: a click in the cached clock hour, and the
// first click after a save has taken its copy of the record (it pays for copying what it changes), and the
// summary the main thread rebuilds under the lock up to twice a second while clicks arrive, and the insights
// it rebuilds as often while a statistics view is open.
#include "StatsFixture.h"

#include "stats/StatsInsights.h"
#include "stats/StatsStore.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

std::unique_ptr<StatsStore> makeStore()
{
    // No save comes due while the benchmark runs.
    return std::make_unique<StatsStore>(std::make_unique<StatsFixture::Storage>(StatsFixture::tenYears()),
        StatsFixture::calendar(), 1e9, StatsFixture::now());
}

const QString kApp = QStringLiteral("org.example.app03");
const QString kSound = QStringLiteral("sound07");

} // namespace

static void BM_RecordClickInCachedHour(benchmark::State &state)
{
    auto store = makeStore();
    const QDateTime now = StatsFixture::now();
    store->record(StatsKind::Left, 1, kApp, kSound, now); // resolves and caches the hour
    for (auto _ : state)
        store->record(StatsKind::Left, 1, kApp, kSound, now);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordClickInCachedHour);

static void BM_FirstClickAfterSaveCopy(benchmark::State &state)
{
    auto store = makeStore();
    const QDateTime now = StatsFixture::now();
    store->record(StatsKind::Left, 1, kApp, kSound, now);
    for (auto _ : state) {
        const StatsData saved = store->data(); // what the save thread takes under the lock
        const auto start = std::chrono::steady_clock::now();
        store->record(StatsKind::Left, 1, kApp, kSound, now);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        benchmark::DoNotOptimize(saved);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FirstClickAfterSaveCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

static void BM_SummaryTenYears(benchmark::State &state)
{
    StatsData data = StatsFixture::tenYears();
    // A streak that runs through all ten years to today: the longest walk.
    for (auto it = data.days.begin(); it != data.days.end(); ++it)
        it->counts.left = std::max<qint64>(it->counts.left, 50);
    const StatsCalendar calendar = StatsFixture::calendar();
    const QDateTime now = StatsFixture::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(StatsStore::summary(data, now, calendar, 14));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SummaryTenYears)->Unit(benchmark::kMicrosecond);

static void BM_InsightsTenYears(benchmark::State &state)
{
    const StatsData data = StatsFixture::tenYears();
    const StatsCalendar calendar = StatsFixture::calendar();
    const QDateTime now = StatsFixture::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(StatsInsights::compute(data, now, calendar, 70));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsightsTenYears)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
