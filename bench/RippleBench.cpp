// What one animation frame of the ripple overlay costs the program: 12 ripples kept alive (a new press as
// soon as one ends) on a 2560×1440 panel, each frame working out the repaint areas and painting them into
// an offscreen image the size of the screen, as the overlay window's backing store would. One benchmark per
// style. Runs offscreen in virtual time (60 frames a second). CPU time counts every thread of the process
// (the drawing runs on a pool thread). Goal: under 2 ms per frame.
#include "base/Scheduler.h"
#include "feedback/RippleRenderer.h"
#include "motion/Animator.h"
#include "motion/LayerHost.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

static void BM_RippleFrame(benchmark::State &state)
{
    const auto style = Settings::RippleStyle(state.range(0));
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator(scheduler.clock(), timer);
    LayerHost host(animator);
    const QSize screen(2560, 1440);
    host.setSize(screen);
    QImage surface(screen, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    QRegion pending;
    host.onRepaint = [&pending](const QRegion &region) { pending += region; };
    RippleRenderer renderer(scheduler);
    renderer.setStyle(style);

    std::mt19937 random(7); // fixed seed: the same clicks every run
    std::uniform_real_distribution<double> x(40, screen.width() - 40);
    std::uniform_real_distribution<double> y(40, screen.height() - 40);
    const Button buttons[] = {Button::Left, Button::Right, Button::Other};
    int presses = 0;
    std::size_t painted = 0;
    for (auto _ : state) {
        while (renderer.activeUnits().size() < RippleRenderer::kPoolSize) {
            const Button b = buttons[presses++ % 3];
            const QPointF at(x(random), y(random));
            renderer.press(b, at, &host.root());
            renderer.release(b, at, &host.root());
        }
        scheduler.advance(1.0 / 60);
        timer.step();
        // As a translucent overlay window paints: the region cleared, the layers drawn, laid in.
        QPainter painter(&surface);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const LayerHost::Piece &piece : host.renderPieces(pending, 1.0))
            painter.drawImage(piece.rect.topLeft(), piece.image);
        for (const QRect &rect : pending)
            painted += std::size_t(rect.width()) * std::size_t(rect.height());
        pending = QRegion();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["live"] = double(renderer.activeUnits().size());
    state.counters["px_per_frame"]
        = double(painted) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_RippleFrame)
    ->ArgName("style")
    ->Arg(int(Settings::RippleStyle::Ring))
    ->Arg(int(Settings::RippleStyle::DoubleRing))
    ->Arg(int(Settings::RippleStyle::Glow))
    ->Arg(int(Settings::RippleStyle::Dot))
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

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
