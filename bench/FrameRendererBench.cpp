// What drawing one frame through a crop costs: 1920 × 1080 into the vertical clip's 1080 × 1920 and into
// the preview's 1280 × 720, as the player does for every frame; and the exports' crop and scale on the YUV
// planes into the clip's 1080 × 1920 and a zoom's 1920 × 1080.
#include "recordings/FrameRenderer.h"

#include "media/FfmpegOwners.h"
#include "media/YuvCropScaler.h"

#include <QGuiApplication>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <benchmark/benchmark.h>

namespace {

// Gives every pixel a colour derived from its coordinates, so the scaling works on varied content
// rather than a flat fill.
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

// av_frame_get_buffer with alignment 0 lets libavutil choose the alignment, so rows may be padded.
// The fill therefore steps by linesize, and the two chroma planes are half the width and height,
// as YUV420P requires.
AvFramePtr yuvFrame(QSize size)
{
    AvFramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = size.width();
    frame->height = size.height();
    av_frame_get_buffer(frame.get(), 0);
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < (plane ? size.height() / 2 : size.height()); ++y)
            for (int x = 0; x < (plane ? size.width() / 2 : size.width()); ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = std::uint8_t((x * 7 + y * 3 + plane * 50) & 255);
    return frame;
}

void BM_ScaleYuv(benchmark::State &state, QRectF crop, QSize output)
{
    // Both frames are allocated once outside the loop, so only the crop and scale is timed, and
    // each pass overwrites out.
    const AvFramePtr source = yuvFrame({1920, 1080});
    const AvFramePtr out = yuvFrame(output);
    YuvCropScaler scaler;
    for (auto _ : state) {
        scaler.scale(source.get(), crop, out.get());
        // Reading the first luma byte keeps the written frame observed, so the scale cannot be
        // optimised away.
        benchmark::DoNotOptimize(out->data[0][0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_ScaleYuv, clip, QRectF(656.25, 0, 607.5, 1080), QSize(1080, 1920))->Unit(benchmark::kMillisecond);
// Scales a 1280 × 720 region up by 1.5 to 1920 × 1080, from a fractional origin.
BENCHMARK_CAPTURE(BM_ScaleYuv, zoom, QRectF(320.3, 180.7, 1280, 720), QSize(1920, 1080))->Unit(benchmark::kMillisecond);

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
