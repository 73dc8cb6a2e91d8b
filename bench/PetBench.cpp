// PetBench.cpp: what the desktop pet costs on the main thread. Building a rig (both bitmaps painted, every
// layer made) happens only when the body size, the skin or the screen's scale changes; a frame is both
// surfaces painted as the windows paint them. The large pet at scale 2 is the dearest case. Runs offscreen
// in virtual time at 60 frames a second.
#include "base/Scheduler.h"
#include "motion/Animator.h"
#include "motion/LayerHost.h"
#include "pet/NibboRig.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>

static void BM_BuildLargeRig(benchmark::State &state)
{
    const NibboSkin skin = NibboSkin(state.range(0));
    VirtualScheduler scheduler;
    for (auto _ : state) {
        NibboRig rig(96, skin, 2, scheduler);
        benchmark::DoNotOptimize(rig.base().contents().constBits());
    }
}
BENCHMARK(BM_BuildLargeRig)
    ->ArgName("skin")
    ->Arg(int(NibboSkin::Normal))
    ->Arg(int(NibboSkin::Halloween))
    ->Unit(benchmark::kMillisecond);

// One frame of both surfaces: with arg 1 the idle loops alone (breathing, the halo's pulse); with arg 2 also
// a giddy spell (spin, ring, six popping marks), started again whenever it is over.
static void BM_PetFrame(benchmark::State &state)
{
    const bool giddy = state.range(0) == 2;
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator(scheduler.clock(), timer);
    LayerHost tileHost(animator);
    LayerHost fxHost(animator);
    NibboRig rig(96, NibboSkin::Normal, 2, scheduler);
    tileHost.setSize(rig.geo().stage);
    fxHost.setSize(rig.fxGeo().stage);
    tileHost.root().addSublayer(&rig.tileSurface());
    fxHost.root().addSublayer(&rig.fxSurface());
    rig.setLoops(true);
    const QRegion tileArea(QRect(QPoint(0, 0), rig.geo().stage.toSize()));
    const QRegion fxArea(QRect(QPoint(0, 0), rig.fxGeo().stage.toSize()));
    double nextSpell = scheduler.now();
    for (auto _ : state) {
        scheduler.advance(1.0 / 60);
        if (giddy && scheduler.now() >= nextSpell) {
            rig.giddy(0.85, [&rig] { rig.setFaceState(NibboFace::Open); });
            nextSpell = scheduler.now() + 0.9;
        }
        timer.step();
        const auto tile = tileHost.renderPieces(tileArea, 2);
        const auto fx = fxHost.renderPieces(fxArea, 2);
        benchmark::DoNotOptimize(tile.data());
        benchmark::DoNotOptimize(fx.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PetFrame)->ArgName("scene")->Arg(1)->Arg(2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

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
