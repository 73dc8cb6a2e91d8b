// What the statistics file costs on a ten-year record: a save (encoding and writing the file atomically, on
// the save thread; flush at quit makes the main thread wait for it) and loading it at start-up.
#include "StatsFixture.h"

#include "stats/StatsFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_SaveTenYears(benchmark::State &state)
{
    QTemporaryDir dir;
    StatsFile file(dir.filePath(QStringLiteral("stats.json")));
    StatsStorage::Save save {StatsFixture::tenYears()};
    for (auto _ : state) {
        const Expected<void> written = file.write(save);
        if (!written)
            state.SkipWithError(qPrintable(written.error().message));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveTenYears)->Unit(benchmark::kMillisecond);

static void BM_EncodeTenYears(benchmark::State &state)
{
    const StatsData data = StatsFixture::tenYears();
    for (auto _ : state)
        benchmark::DoNotOptimize(StatsFile::encode(data));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeTenYears)->Unit(benchmark::kMillisecond);

static void BM_LoadTenYears(benchmark::State &state)
{
    QTemporaryDir dir;
    StatsFile file(dir.filePath(QStringLiteral("stats.json")));
    StatsStorage::Save save {StatsFixture::tenYears()};
    (void)file.write(save);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.load());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadTenYears)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
