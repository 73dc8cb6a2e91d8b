// PetBench.cpp: what the desktop pet costs on the main thread. Building a rig (both bitmaps painted, every
// layer made) happens only when the body size, the skin or the screen's scale changes; the large pet at
// scale 2 is the dearest case. Runs offscreen.
#include "pet/NibboRig.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

static void BM_BuildLargeRig(benchmark::State &state)
{
    const NibboSkin skin = NibboSkin(state.range(0));
    for (auto _ : state) {
        NibboRig rig(96, skin, 2);
        benchmark::DoNotOptimize(rig.base().contents().constBits());
    }
}
BENCHMARK(BM_BuildLargeRig)
    ->ArgName("skin")
    ->Arg(int(NibboSkin::Normal))
    ->Arg(int(NibboSkin::Halloween))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
