// The still mascot: eye outlines with every lid state, the trees of both skins with their initial state,
// the badge, the glyph outlines, and pixels rendered through the paint-time flip as a window shows them
// (the tile's colour, its transparent corner, the drop shadow below and not above, the halloween eyes and
// stem). Pictures of both skins at the three sizes go to the test artifacts for people to judge; what a
// person would call pretty can't be tested here.
#include "NibboStage.h"

#include "pet/NibboArt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

VirtualScheduler s_scheduler;

// The design y range of an eye outline (the surface is y up, so map back).
std::pair<double, double> designYRange(const NibboRig &rig, const QPainterPath &path)
{
    const QRectF box = rig.geo().designTransform().inverted().mapRect(path.boundingRect());
    return {box.top(), box.bottom()};
}

QColor pixelAt(const QImage &image, double px, double py)
{
    return QColor::fromRgba(qUnpremultiply(image.pixel(int(px), int(py))));
}

// The pixel of design point `p` on a surface rendered at `scale` (screen y down).
QPoint pixelOf(const NibboGeometry &geo, QPointF p, double scale)
{
    const QPointF down = geo.designTransformDown().map(p) * scale;
    return {int(std::floor(down.x())), int(std::floor(down.y()))};
}

bool nearColour(const QColor &c, int r, int g, int b, int tolerance)
{
    return c.alpha() > 200 && std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance
        && std::abs(c.blue() - b) <= tolerance;
}

} // namespace

TEST(NibboRig, EyeOutlinesFollowTheLids)
{
    const NibboRig normal(84, NibboSkin::Normal, 1, s_scheduler);
    const NibboRig halloween(84, NibboSkin::Halloween, 1, s_scheduler);

    const auto [openTop, openBottom] = designYRange(normal, normal.eyePath(440, NibboLids::Open));
    EXPECT_NEAR(openTop, 476, 0.01);
    EXPECT_NEAR(openBottom, 560, 0.01);
    const auto [shutTop, shutBottom] = designYRange(normal, normal.eyePath(440, NibboLids::Shut));
    EXPECT_NEAR(shutTop, 553, 1.5);
    EXPECT_NEAR(shutBottom, 562, 1.5);
    const auto [hTop, hBottom] = designYRange(halloween, halloween.eyePath(584, NibboLids::Open));
    EXPECT_NEAR(hTop, 476, 0.01); // the top corner (473.9) lowered by the upper lid
    EXPECT_NEAR(hBottom, 551.6, 0.01);

    // Every lid state gives 48 points in the same order, so outlines blend point by point.
    for (const NibboRig *rig : {&normal, &halloween}) {
        const QPainterPath open = rig->eyePath(440, NibboLids::Open);
        for (const NibboLids lids : {NibboLids::Happy, NibboLids::Sleepy, NibboLids::Shut}) {
            const QPainterPath path = rig->eyePath(440, lids);
            ASSERT_EQ(path.elementCount(), open.elementCount());
            EXPECT_EQ(path.elementCount(), 49); // 48 points and the close back to the first
            // The leftmost point stays leftmost: the order is the same.
            EXPECT_NEAR(path.elementAt(24).x, open.elementAt(24).x, 1e-9);
        }
    }
}

TEST(NibboRig, BuildsBothTreesWithTheirInitialState)
{
    for (const NibboSkin skin : {NibboSkin::Normal, NibboSkin::Halloween}) {
        SCOPED_TRACE(nibboSkinName(skin).toStdString());
        NibboRig rig(84, skin, 2, s_scheduler);
        const bool normal = skin == NibboSkin::Normal;
        EXPECT_EQ(rig.geo().stage, QSizeF(110, 110));
        EXPECT_EQ(rig.base().contents().size(), QSize(220, 220));
        EXPECT_EQ(rig.capImage().contents().size(), QSize(220, 220));
        EXPECT_EQ(rig.base().contents().devicePixelRatio(), 2);

        // Eyes with their glint and dot in order inside the eyes group.
        const auto &inEyes = rig.eyesGroup().sublayers();
        ASSERT_EQ(inEyes.size(), 6u);
        EXPECT_EQ(inEyes[0], &rig.eyes()[0]);
        EXPECT_EQ(inEyes[1], &rig.sparks()[0]);
        EXPECT_EQ(inEyes[2], &rig.dots()[0]);
        EXPECT_EQ(inEyes[3], &rig.eyes()[1]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rig.marksR()[i].opacity(), 1);
            EXPECT_EQ(rig.marksL()[i].opacity(), 0);
            EXPECT_EQ(rig.marksR()[i].superlayer(), &rig.stage());
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(rig.squeeze()[i].isHidden());
            EXPECT_EQ(rig.zs()[i].opacity(), 0);
            EXPECT_FALSE(rig.zs()[i].path().isEmpty());
            EXPECT_EQ(rig.dots()[i].opacity(), normal ? 0.85 : 0);
        }
        EXPECT_EQ(rig.cheeks().opacity(), normal ? 0.75 : 0);
        EXPECT_TRUE(rig.stars().isHidden());
        EXPECT_TRUE(rig.rec().isHidden());
        EXPECT_EQ(rig.halo().opacity(), 0.4);

        // The tile tree bottom to top, and the groups that carry the cap and face.
        const auto &top = rig.stage().sublayers();
        ASSERT_EQ(top.size(), 9u);
        EXPECT_EQ(top[0], &rig.base());
        EXPECT_EQ(top[1], &rig.halo());
        EXPECT_EQ(top[8], &rig.breathe());
        EXPECT_EQ(rig.cap().sublayers().front(), &rig.capImage());
        EXPECT_EQ(rig.face().superlayer(), &rig.cap());

        // Pivots keep the frame in place: the cap turns about the cap's bottom, design (512, 742).
        const QPointF capPivot = rig.geo().map({512, 742});
        EXPECT_NEAR(rig.cap().position().x(), capPivot.x(), 1e-9);
        EXPECT_NEAR(rig.cap().anchorPoint().y() * 110, capPivot.y(), 1e-9);
        EXPECT_EQ(rig.cap().bounds(), QRectF(0, 0, 110, 110));
    }
    const NibboRig small(72, NibboSkin::Normal, 1, s_scheduler);
    EXPECT_EQ(NibboRig(72, NibboSkin::Halloween, 1, s_scheduler).capImage().contents().size(), QSize(96, 96));
    EXPECT_EQ(small.geo().stage, QSizeF(96, 96));
}

TEST(NibboRig, SizesTheBadgeAndItsLetters)
{
    for (const auto &[size, height] : {std::pair {72.0, 12.24}, {84.0, 14.28}, {96.0, 16.32}}) {
        NibboRig rig(size, NibboSkin::Normal, 1, s_scheduler);
        EXPECT_NEAR(rig.rec().bounds().height(), height, 1e-9);
        EXPECT_GT(rig.rec().bounds().width(), 1.3 * height); // the "REC" outline adds its width
        EXPECT_NEAR(rig.rec().transform().rotation, -0.16, 1e-12);
    }
    const QPainterPath rec = NibboRig::textPath(QStringLiteral("REC"), 20, QFont::Black);
    ASSERT_FALSE(rec.isEmpty()) << "no font with outlines is installed";
    EXPECT_GT(rec.boundingRect().top(), -0.5); // above the baseline: y up
    EXPECT_GT(rec.boundingRect().bottom(), 10);
}

TEST(NibboRig, PaintsTheTileAsTheWindowShowsIt)
{
    {
        NibboStage stage(72, NibboSkin::Normal, 1);
        const QImage image = stage.renderTile();
        // Design (200, 820): the tile's lower left inside, warm yellow.
        const QColor body = pixelAt(image, 20, 71);
        EXPECT_TRUE(nearColour(body, 239, 157, 48, 25)) << body.name().toStdString();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
    {
        NibboStage stage(96, NibboSkin::Normal, 2);
        const QImage image = stage.renderTile();
        const NibboGeometry &geo = stage.rig->geo();
        const int middle = int((geo.origin.x() + geo.size / 2) * 2);
        const int bottom = int(std::lround((geo.origin.y() + geo.size) * 2));
        const int top = int(std::lround(geo.origin.y() * 2));
        EXPECT_GT(qAlpha(image.pixel(middle, bottom + 2)), 0.1 * 255);
        EXPECT_LT(qAlpha(image.pixel(middle, top - 2)), 0.03 * 255);
        // The cap sits above the face: its red shows at design (512, 360), the eyes' ink at (440, 518).
        const QPoint capPoint = pixelOf(geo, {512, 360}, 2);
        EXPECT_GT(pixelAt(image, capPoint.x(), capPoint.y()).red(), 200);
        const QPoint eye = pixelOf(geo, {440, 518}, 2);
        EXPECT_TRUE(nearColour(pixelAt(image, eye.x(), eye.y()), 34, 26, 43, 12));
    }
}

TEST(NibboRig, HalloweenHasTriangleEyesAndAStem)
{
    NibboStage normal(96, NibboSkin::Normal, 2);
    NibboStage halloween(96, NibboSkin::Halloween, 2);
    const QImage n = normal.renderTile();
    const QImage h = halloween.renderTile();
    const NibboGeometry &geo = normal.rig->geo();
    // Beside the top of the eye: inside the ellipse, outside the triangle's narrow top.
    const QPoint side = pixelOf(geo, {440 - 22, 495}, 2);
    EXPECT_TRUE(nearColour(pixelAt(n, side.x(), side.y()), 34, 26, 43, 12));
    EXPECT_FALSE(nearColour(pixelAt(h, side.x(), side.y()), 34, 26, 43, 40));
    // The triangle's bottom corners reach out where the ellipse has already curved in.
    const QPoint corner = pixelOf(geo, {440 - 31, 548}, 2);
    EXPECT_TRUE(nearColour(pixelAt(h, corner.x(), corner.y()), 34, 26, 43, 12));
    EXPECT_FALSE(nearColour(pixelAt(n, corner.x(), corner.y()), 34, 26, 43, 40));
    // The stem above the cap (which ends at y 330): green.
    const QPoint stem = pixelOf(geo, {512, 315}, 2);
    const QColor green = pixelAt(h, stem.x(), stem.y());
    EXPECT_GT(green.green(), green.red()) << green.name().toStdString();
    EXPECT_GT(green.alpha(), 200);
}

TEST(NibboRig, SavesPicturesOfBothSkins)
{
    for (const NibboSkin skin : {NibboSkin::Normal, NibboSkin::Halloween}) {
        for (const double size : {72.0, 84.0, 96.0}) {
            NibboStage stage(size, skin, 2);
            const QImage tile = stage.renderTile();
            // The tile window laid over the effects window where the desktop places it, on a grey desktop.
            QImage picture(NibboBitmaps::pixelSize(stage.rig->fxGeo(), 2), QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(2);
            picture.fill(QColor(0x70, 0x78, 0x80));
            QPainter painter(&picture);
            painter.drawImage(-stage.rig->fxOffset(), tile);
            painter.drawImage(QPointF(0, 0), stage.renderFX());
            painter.end();
            const QString name = QStringLiteral("nibbo-%1-%2.png").arg(nibboSkinName(skin)).arg(int(size));
            EXPECT_TRUE(picture.save(nibboArtifactPath(name)));
        }
    }
}
