// FrameRendererTest.cpp: a frame drawn through a crop shows a marker where the crop predicts, within a
// pixel, for the clip's 9:16 output and a zoom's output, and a crop moved by a fraction of a pixel moves
// the picture by that fraction scaled (no snapping to whole pixels).
#include "recordings/FrameRenderer.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A black 1920 × 1080 frame with a white 16 × 16 square centred at `at`.
QImage frameWithMarker(QPointF at)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.fillRect(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::white);
    return image;
}

// The brightness-weighted centre of the picture.
QPointF centroid(const QImage &image)
{
    double sum = 0, x = 0, y = 0;
    for (int row = 0; row < image.height(); ++row) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        for (int col = 0; col < image.width(); ++col) {
            const double v = qGray(line[col]);
            sum += v;
            x += v * (col + 0.5);
            y += v * (row + 0.5);
        }
    }
    return sum > 0 ? QPointF(x / sum, y / sum) : QPointF(-1, -1);
}

} // namespace

TEST(FrameRenderer, ShowsTheMarkerWhereTheCropPredicts)
{
    const QPointF marker(1000, 500);
    const QImage source = frameWithMarker(marker);
    struct Case
    {
        const char *name;
        QRectF crop;
        QSize output;
    };
    const Case cases[] = {
        {"vertical clip", {656.25, 0, 607.5, 1080}, {1080, 1920}},
        {"zoom at 1.75", {700.3, 300.7, 1097.142857, 617.142857}, {1920, 1080}},
        {"preview", {0, 0, 1920, 1080}, {1280, 720}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage frame = FrameRenderer::render(source, c.crop, c.output);
        ASSERT_EQ(frame.size(), c.output);
        const QPointF expected((marker.x() - c.crop.x()) * c.output.width() / c.crop.width(),
            (marker.y() - c.crop.y()) * c.output.height() / c.crop.height());
        const QPointF found = centroid(frame);
        EXPECT_NEAR(found.x(), expected.x(), 1.0);
        EXPECT_NEAR(found.y(), expected.y(), 1.0);
    }
}

TEST(FrameRenderer, MovesByAFractionOfAPixel)
{
    const QImage source = frameWithMarker({960, 540});
    const QRectF crop(660, 240, 600, 600);
    const QPointF a = centroid(FrameRenderer::render(source, crop, {1200, 1200}));
    const QPointF b = centroid(FrameRenderer::render(source, crop.translated(0.25, 0), {1200, 1200}));
    EXPECT_NEAR(a.x() - b.x(), 0.5, 0.1) << "a quarter source pixel is half an output pixel at twice the size";
    EXPECT_NEAR(a.y(), b.y(), 0.01);
}
