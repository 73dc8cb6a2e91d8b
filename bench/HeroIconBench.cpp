// HeroIconBench.cpp: what one frame of the tour's hero icon costs at a device pixel ratio of 2: the faded dot
// grid, the pressed icon with its shadow, and the ripple ring with its echo (the loop frozen at 0.2 s, when
// both rings show), painted into an image the size of the welcome page's hero band. Runs offscreen.
#include "theme/BrandImages.h"
#include "tour/FrozenTime.h"
#include "tour/HeroIcon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

static void BM_HeroIconFrame(benchmark::State &state)
{
    QApplication::setWindowIcon(BrandImages::appIcon());
    HeroIcon hero;
    FrozenTime::set(&hero, 0.2);
    hero.resize(560, 290);
    const qreal dpr = hero.devicePixelRatioF();
    QImage image(hero.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    hero.render(&image); // the icon and its shadow are prepared once, as on screen
    for (auto _ : state) {
        image.fill(Qt::transparent);
        hero.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["dpr"] = dpr;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeroIconFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
