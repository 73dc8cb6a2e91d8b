// Discs and rings drawn from their distance must look like the same circles drawn by QPainter's path filler,
// wherever they land on the pixel grid, whatever the image's pixel ratio, mirrored or not; and the painter must
// refuse the cases it can't draw rather than draw them wrongly.
#include "motion/CirclePainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

struct Circle
{
    const char *name;
    qreal ratio; // the image's device pixel ratio
    QPointF centre;
    double radius;
    QColor fill;
    double lineWidth;
    QColor stroke;
    double opacity = 1;
    QRect clip; // empty: none
    bool mirrored = false; // drawn upside down, as into a surface whose y points up
};

QImage blank(qreal ratio)
{
    QImage image(QSize(64, 64) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A backdrop that is not empty, so that blending over it is checked too.
    image.fill(QColor(20, 40, 60, 128));
    return image;
}

void prepare(QPainter &painter, const Circle &c)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(c.opacity);
    painter.translate(2, 3);
    if (c.mirrored) {
        painter.translate(0, 60);
        painter.scale(1, -1);
    }
    if (!c.clip.isEmpty())
        painter.setClipRect(c.clip);
}

QImage byQt(const Circle &c)
{
    QImage image = blank(c.ratio);
    QPainter painter(&image);
    prepare(painter, c);
    QPainterPath path;
    path.addEllipse(c.centre, c.radius, c.radius);
    painter.setBrush(c.fill.alpha() > 0 ? QBrush(c.fill) : QBrush(Qt::NoBrush));
    painter.setPen(c.lineWidth > 0 && c.stroke.alpha() > 0 ? QPen(c.stroke, c.lineWidth) : QPen(Qt::NoPen));
    painter.drawPath(path);
    return image;
}

QImage byDistance(const Circle &c)
{
    QImage image = blank(c.ratio);
    QPainter painter(&image);
    prepare(painter, c);
    EXPECT_TRUE(CirclePainter::paint(painter, c.centre, c.radius, c.fill, c.lineWidth, c.stroke));
    return image;
}

} // namespace

TEST(CirclePainter, MatchesTheGeneralPathFiller)
{
    const QColor blue(0, 120, 255, 220);
    const QColor shade(0, 0, 0, 40);
    const Circle cases[] = {
        {"disc", 1, {30, 30}, 14, blue, 0, Qt::transparent},
        {"ring off the pixel grid", 1, {30.3, 29.6}, 17.2, Qt::transparent, 2.5, blue},
        {"hairline ring", 1, {30, 30}, 10, Qt::transparent, 0.5, blue},
        {"wide faint halo", 1, {31, 28}, 12, Qt::transparent, 9, shade},
        {"filled and edged", 1, {30, 30}, 8, blue, 1.5, QColor(255, 255, 255, 200)},
        {"small dot", 1, {20.5, 20.5}, 2.5, blue, 0, Qt::transparent},
        {"at twice the pixels", 2, {30.25, 29.75}, 15, Qt::transparent, 2, blue},
        {"half opaque", 1, {30, 30}, 16, blue, 3, QColor(255, 0, 0), 0.5},
        {"cut by a clip", 1, {30, 30}, 20, Qt::transparent, 3, blue, 1, QRect(10, 10, 25, 40)},
        {"beyond the image's edge", 1, {5, 58}, 20, blue, 2, QColor(255, 0, 0)},
        {"mirrored", 2, {30.25, 22.5}, 15, Qt::transparent, 2, blue, 0.8, QRect(), true},
    };
    for (const Circle &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = byQt(c);
        const QImage actual = byDistance(c);
        int worst = 0;
        double expectedInk = 0;
        double actualInk = 0;
        for (int y = 0; y < expected.height(); ++y) {
            const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
            const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
            for (int x = 0; x < expected.width(); ++x) {
                for (const int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((e[x] >> shift) & 0xff) - int((a[x] >> shift) & 0xff)));
                // What the circle added to the backdrop's alpha of 128.
                expectedInk += qAlpha(e[x]) - 128;
                actualInk += qAlpha(a[x]) - 128;
            }
        }
        // Edge pixels differ a little (Qt fills a flattened outline a little inside the true circle; this
        // works coverage out from the distance): no pixel may be far off, and the paint laid down overall
        // must agree to within that shortfall.
        EXPECT_LE(worst, 48);
        EXPECT_NEAR(actualInk, expectedInk, expectedInk * 0.1);
    }
}

TEST(CirclePainter, LaysDownTheCirclesOwnArea)
{
    struct Case
    {
        const char *name;
        double radius;
        double lineWidth; // 0: a disc
        double area;
    };
    const Case cases[] = {
        {"disc", 14, 0, M_PI * 14 * 14},
        {"ring", 17.2, 2.5, 2 * M_PI * 17.2 * 2.5},
        {"hairline", 10, 0.5, 2 * M_PI * 10 * 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            const bool disc = c.lineWidth == 0;
            ASSERT_TRUE(CirclePainter::paint(painter, {31.3, 30.6}, c.radius, disc ? Qt::black : Qt::transparent,
                c.lineWidth, disc ? Qt::transparent : Qt::black));
        }
        double covered = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                covered += qAlpha(image.pixel(x, y)) / 255.0;
        EXPECT_NEAR(covered, c.area, c.area * 0.01);
    }
}

TEST(CirclePainter, LeavesWhatItCantDrawToTheCaller)
{
    const auto refuses = [](const std::function<void(QPainter &)> &setUp, QImage::Format format) {
        QImage image(32, 32, format);
        image.fill(Qt::transparent);
        const QImage before = image.copy();
        bool drew = false;
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            setUp(painter);
            drew = CirclePainter::paint(painter, {16, 16}, 8, Qt::blue, 2, Qt::red);
        }
        return !drew && image == before;
    };
    const auto none = [](QPainter &) {};
    EXPECT_TRUE(refuses([](QPainter &p) { p.scale(1, 2); }, QImage::Format_ARGB32_Premultiplied)) << "an ellipse";
    EXPECT_TRUE(refuses([](QPainter &p) { p.scale(-1, 2); }, QImage::Format_ARGB32_Premultiplied))
        << "a mirrored ellipse";
    EXPECT_TRUE(refuses([](QPainter &p) { p.rotate(30); }, QImage::Format_ARGB32_Premultiplied)) << "rotated";
    EXPECT_TRUE(refuses(
        [](QPainter &p) { p.setRenderHint(QPainter::Antialiasing, false); }, QImage::Format_ARGB32_Premultiplied))
        << "without antialiasing";
    EXPECT_TRUE(refuses([](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Source); },
        QImage::Format_ARGB32_Premultiplied))
        << "another composition mode";
    EXPECT_TRUE(refuses([](QPainter &p) { p.setClipRegion(QRegion(0, 0, 8, 8) + QRegion(20, 20, 8, 8)); },
        QImage::Format_ARGB32_Premultiplied))
        << "a clip of two rectangles";
    EXPECT_TRUE(refuses(none, QImage::Format_RGB32)) << "an image without alpha";
    EXPECT_TRUE(refuses([](QPainter &p) { p.scale(0.2, 0.2); }, QImage::Format_ARGB32_Premultiplied))
        << "a dot less than four pixels across";
}
