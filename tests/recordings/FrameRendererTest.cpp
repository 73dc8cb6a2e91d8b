// FrameRendererTest.cpp: a frame drawn through a crop shows a marker where the crop predicts, within a
// pixel, for the clip's 9:16 output and a zoom's output, and a crop moved by a fraction of a pixel moves
// the picture by that fraction scaled (no snapping to whole pixels). On a movie made by ffmpeg whose
// marker the pointer track follows, the clip and zoom plans' frames show the marker where their crop of
// that time predicts.
#include "recordings/FrameRenderer.h"

#include "media/MovieReader.h"
#include "recordings/RenderPlan.h"
#include "support/MovieMaker.h"

#include <QTemporaryDir>

#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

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

QPointF centroid(const QImage &image)
{
    return MovieMaker::brightCentre(image);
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

TEST(FrameRenderer, DrawsNothingThroughACropThatIsNotFinite)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const QImage source = frameWithMarker(QPointF(960, 540));
    for (const QRectF &crop : {QRectF(nan, nan, 1280, 720), QRectF(0, 0, inf, 720), QRectF(-inf, 0, 10, 10),
             QRectF(0, 0, 1280, nan)}) {
        const QImage frame = FrameRenderer::render(source, crop, QSize(320, 180));
        ASSERT_EQ(frame.size(), QSize(320, 180));
        EXPECT_EQ(centroid(frame), QPointF(-1, -1)) << "black";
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

TEST(FrameRenderer, ShowsTheMovieMarkerWhereThePlansPredict)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marker.mov"));
    ASSERT_TRUE(MovieMaker::markerMovie(path, QStringLiteral("640x360"), 2, 30, false));
    const RenderPlan::Source source {{640, 360}, 30, 2};
    const RecordingTrack track = MovieMaker::markerTrack(640, 360, 2);
    const struct
    {
        const char *name;
        RenderPlan plan;
    } plans[] = {
        {"clip", RenderPlan::clip(source, track)},
        {"zoom", RenderPlan::zoom(source, track)},
        {"follow preview", RenderPlan::preview(source, track, CameraPath::Style::follow(2.0))},
    };
    const std::unique_ptr<MovieReader> reader = MovieReader::open(path);
    ASSERT_TRUE(reader);
    int checked[3] = {};
    while (std::optional<MovieReader::VideoFrame> frame = reader->nextVideoFrame()) {
        if (std::lround(frame->time * 30) % 6 != 0) // every fifth of a second
            continue;
        const QPointF marker = MovieMaker::brightCentre(frame->image);
        for (int i = 0; i < 3; ++i) {
            const auto &p = plans[i];
            SCOPED_TRACE(testing::Message() << p.name << " at " << frame->time);
            const QRectF crop = p.plan.crop(frame->time);
            if (!crop.adjusted(8, 8, -8, -8).contains(marker))
                continue; // the camera is still on its way to the pointer
            const QImage out = FrameRenderer::render(frame->image, p.plan, frame->time);
            ASSERT_EQ(out.size(), p.plan.outputSize());
            const QPointF expected((marker.x() - crop.x()) * out.width() / crop.width(),
                (marker.y() - crop.y()) * out.height() / crop.height());
            const QPointF found = MovieMaker::brightCentre(out);
            EXPECT_NEAR(found.x(), expected.x(), 1.0);
            EXPECT_NEAR(found.y(), expected.y(), 1.0);
            ++checked[i];
        }
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(checked[i], 7) << plans[i].name << ": the camera keeps the pointer in view";
}
