// YuvCropScalerTest.cpp: the exports' crop and scale on YUV planes draws what the preview draws. A grey
// picture with detail everywhere, cropped at fractions of a pixel and scaled up, down and unevenly, comes out
// of the scaler's luma plane as it comes out of FrameRenderer's QPainter drawing, within two levels away from
// the edges (where Qt clamps to the rounded crop and the scaler to the picture); the chroma planes follow the
// same crop. A crop of the whole frame at its own size copies it; a crop that is no crop gives black.
#include "media/YuvCropScaler.h"

#include "YuvFrame.h"

#include "media/FfmpegOwners.h"
#include "recordings/FrameRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {

// A grey level with detail at every scale: it changes from each pixel to the next.
int level(int x, int y)
{
    return int(128 + 60 * std::sin(x * 0.37) * std::cos(y * 0.23) + 50 * std::sin((x + 2 * y) * 0.05)) & 0xff;
}

// The source as a frame (luma from level(), chroma from the same pattern at half size) and as the grey picture
// the preview would draw from.
struct Source
{
    AvFramePtr frame;
    QImage grey;
};

Source makeSource(QSize size)
{
    Source s {yuvFrame(size), QImage(size, QImage::Format_RGB32)};
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            s.frame->data[0][y * s.frame->linesize[0] + x] = std::uint8_t(level(x, y));
            s.grey.setPixel(x, y, qRgb(level(x, y), level(x, y), level(x, y)));
        }
    for (int y = 0; y < (size.height() + 1) / 2; ++y)
        for (int x = 0; x < (size.width() + 1) / 2; ++x) {
            s.frame->data[1][y * s.frame->linesize[1] + x] = std::uint8_t(level(x, y));
            s.frame->data[2][y * s.frame->linesize[2] + x] = std::uint8_t(255 - level(x, y));
        }
    return s;
}

int sample(const AVFrame *frame, int plane, int x, int y)
{
    return frame->data[plane][y * frame->linesize[plane] + x];
}

} // namespace

TEST(YuvCropScaler, DrawsTheCropAsThePreviewDoes)
{
    const struct
    {
        QSize source;
        QRectF crop;
        QSize output;
    } cases[] = {
        {{320, 180}, {40.25, 30.5, 160, 90}, {320, 180}}, // a zoom at twice, fractional offset
        {{320, 180}, {0, 0, 320, 180}, {160, 90}}, // the whole frame at half size
        {{320, 180}, {100.375, 0, 101.25, 180}, {108, 192}}, // a vertical clip: uneven scales
        {{320, 180}, {12.7, 9.1, 250.3, 140.9}, {320, 180}}, // a slight zoom
        {{321, 181}, {0.5, 0.5, 320, 180}, {322, 182}}, // odd source, a half-pixel shift
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4 of %5x%6 to %7x%8")
                         .arg(c.crop.x())
                         .arg(c.crop.y())
                         .arg(c.crop.width())
                         .arg(c.crop.height())
                         .arg(c.source.width())
                         .arg(c.source.height())
                         .arg(c.output.width())
                         .arg(c.output.height())
                         .toStdString());
        const Source source = makeSource(c.source);
        const QImage drawn = FrameRenderer::render(source.grey, c.crop, c.output);
        AvFramePtr out = yuvFrame(c.output);
        YuvCropScaler scaler;
        scaler.scale(source.frame.get(), c.crop, out.get());
        const int margin = int(std::ceil(double(c.output.width()) / c.crop.width())) + 2;
        int worst = 0;
        for (int y = margin; y < c.output.height() - margin; ++y)
            for (int x = margin; x < c.output.width() - margin; ++x)
                worst = std::max(worst, std::abs(sample(out.get(), 0, x, y) - qRed(drawn.pixel(x, y))));
        EXPECT_LE(worst, 2);
        // The chroma planes sample the same place: their pattern, drawn through the halved crop.
        QImage chroma(source.grey.size() / 2, QImage::Format_RGB32);
        for (int y = 0; y < chroma.height(); ++y)
            for (int x = 0; x < chroma.width(); ++x)
                chroma.setPixel(x, y, qRgb(level(x, y), 0, 0));
        const QRectF half(c.crop.x() / 2, c.crop.y() / 2, c.crop.width() / 2, c.crop.height() / 2);
        const QImage drawnChroma = FrameRenderer::render(chroma, half, c.output / 2);
        worst = 0;
        for (int y = margin; y < c.output.height() / 2 - margin; ++y)
            for (int x = margin; x < c.output.width() / 2 - margin; ++x) {
                worst = std::max(worst, std::abs(sample(out.get(), 1, x, y) - qRed(drawnChroma.pixel(x, y))));
                worst = std::max(worst, std::abs(255 - sample(out.get(), 2, x, y) - qRed(drawnChroma.pixel(x, y))));
            }
        EXPECT_LE(worst, 2);
    }
}

TEST(YuvCropScaler, CopiesTheWholeFrameAndBlacksOutNoCrop)
{
    const Source source = makeSource({64, 36});
    YuvCropScaler scaler;
    AvFramePtr out = yuvFrame({64, 36});
    scaler.scale(source.frame.get(), QRectF(0, 0, 64, 36), out.get());
    for (int plane : {0, 1, 2}) {
        const int rows = plane ? 18 : 36;
        const int columns = plane ? 32 : 64;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                ASSERT_EQ(sample(out.get(), plane, x, y), sample(source.frame.get(), plane, x, y)) << plane;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const QRectF &none : {QRectF(0, 0, 0, 36), QRectF(nan, 0, 10, 10), QRectF(0, 0, -5, 10)}) {
        scaler.scale(source.frame.get(), none, out.get());
        EXPECT_EQ(sample(out.get(), 0, 10, 10), 16);
        EXPECT_EQ(sample(out.get(), 1, 5, 5), 128);
        EXPECT_EQ(sample(out.get(), 2, 5, 5), 128);
    }
    // A crop far outside the frame repeats its edge rather than reading past it.
    scaler.scale(source.frame.get(), QRectF(1e6, -1e6, 10, 10), out.get());
    EXPECT_EQ(sample(out.get(), 0, 0, 0), sample(source.frame.get(), 0, 63, 0));
}

// Any finite crop keeps the promise, up to the largest double: a sample's place along a crop that long once
// overflowed to infinity, and a crop wholly to the left of the frame drew its right edge.
TEST(YuvCropScaler, RepeatsTheNearestEdgeForCropsNearTheLargestDouble)
{
    const Source source = makeSource({64, 36});
    const double most = std::numeric_limits<double>::max();
    const struct
    {
        QRectF crop;
        int x, y; // the source pixel every sample repeats
    } cases[] = {
        {{-most, -most, most, most}, 0, 0},
        {{1e308, -most, most, most}, 63, 0},
        {{-most, 1e308, most, most}, 0, 35},
        {{most, most, most, most}, 63, 35},
    };
    YuvCropScaler scaler;
    AvFramePtr out = yuvFrame({48, 28});
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4")
                         .arg(c.crop.x())
                         .arg(c.crop.y())
                         .arg(c.crop.width())
                         .arg(c.crop.height())
                         .toStdString());
        scaler.scale(source.frame.get(), c.crop, out.get());
        for (int plane : {0, 1, 2}) {
            const int half = plane ? 2 : 1;
            const int expected = sample(source.frame.get(), plane, c.x / half, c.y / half);
            int wrong = 0;
            for (int y = 0; y < 28 / half; ++y)
                for (int x = 0; x < 48 / half; ++x)
                    wrong += sample(out.get(), plane, x, y) != expected;
            EXPECT_EQ(wrong, 0) << "plane " << plane;
        }
    }
}
