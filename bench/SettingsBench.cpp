// How long the settings' hot reads take: the active preset is worked out on every read by the views.
#include "model/Preset.h"
#include "model/Settings.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_ActivePreset(benchmark::State &state)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("Zinnet.conf")));
    Settings settings(defaults);
    settings.setRippleStyle(Settings::RippleStyle::Dot); // no preset matches: the worst case
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.activePreset());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ActivePreset);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
