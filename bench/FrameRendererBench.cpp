// What drawing one frame through a crop costs: 1920 × 1080 into the vertical clip's 1080 × 1920 and into
// the preview's 1280 × 720, as the exports and the player do for every frame.
#include "recordings/FrameRenderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

QImage sourceFrame()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7) & 255, (y * 3) & 255, (x + y) & 255);
    }
    return image;
}

void BM_RenderClipFrame(benchmark::State &state)
{
    const QImage source = sourceFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameRenderer::render(source, QRectF(656.25, 0, 607.5, 1080), QSize(1080, 1920)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderClipFrame)->Unit(benchmark::kMillisecond);

void BM_RenderPreviewFrame(benchmark::State &state)
{
    const QImage source = sourceFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameRenderer::render(source, QRectF(240.5, 135.25, 1440, 810), QSize(1280, 720)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderPreviewFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
