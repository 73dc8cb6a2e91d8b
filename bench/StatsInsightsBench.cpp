// The insights of a ten-year record: built under the store's lock up to twice a second while a statistics
// view is open, so every press in that time waits for them.
#include "StatsFixture.h"

#include "stats/StatsInsights.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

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
