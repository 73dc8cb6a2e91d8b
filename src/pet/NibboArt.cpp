// NibboArt.cpp: the artwork's path data and constructed shapes.
#include "pet/NibboArt.h"

#include "pet/SVGPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Each entry is one straight stroke; mark() picks it by index, and kMarkPivots at the same index
// holds its pivot.
constexpr std::array<const char16_t *, 3> kMarks {u"M752 330L790 298", u"M670 262L692 218", u"M806 424L852 408"};
// Each pivot is the midpoint of its stroke's two points: (752,330) and (790,298) give (771,314).
constexpr std::array<QPointF, 3> kMarkPivots {QPointF(771, 314), QPointF(681, 240), QPointF(829, 416)};

// Reflects across the vertical line x = 512, the middle of the 1024 design square, and leaves y as
// it is.
QPainterPath mirrored(const QPainterPath &path)
{
    return QTransform(-1, 0, 0, 1, 1024, 0).map(path);
}

} // namespace

QPainterPath NibboArt::tileOutline()
{
    // A function-local static, so the path is parsed only once, on the first call, and every later
    // call returns that path.
    static const QPainterPath path = SVGPath::parse(
        u"M383.41 100H640.59C722.19 100 763 100 799.79 112.14C854.88 131.34 892.66 169.12 911.86 224.21C924 261 924 "
        u"301.81 924 383.41V640.59C924 722.19 924 763 911.86 799.79C892.66 854.88 854.88 892.66 799.79 911.86C763 "
        u"924 722.19 924 640.59 924H383.41C301.81 924 261 924 224.21 911.86C169.12 892.66 131.34 854.88 112.14 "
        u"799.79C100 763 100 722.19 100 640.59V383.41C100 301.81 100 261 112.14 224.21C131.34 169.12 169.12 131.34 "
        u"224.21 112.14C261 100 301.81 100 383.41 100Z");
    return path;
}

QPainterPath NibboArt::mark(int index, bool mirror)
{
    // at() throws std::out_of_range for an index outside 0..2 instead of reading past the table;
    // the stroke is parsed again on every call.
    const QPainterPath path = SVGPath::parse(kMarks.at(std::size_t(index)));
    return mirror ? mirrored(path) : path;
}

QPointF NibboArt::markPivot(int index, bool mirror)
{
    const QPointF p = kMarkPivots.at(std::size_t(index));
    // The same reflection as mirrored(), applied to a point: the first pivot (771,314) becomes
    // (253,314).
    return mirror ? QPointF(1024 - p.x(), p.y()) : p;
}

QPainterPath NibboArt::squeezeArc(int index)
{
    // Only index 0 gives the left arc; any other index, not just 1, gives the right one.
    return SVGPath::parse(
        index == 0 ? u"M411.2 532.92Q442.4 492.36 473.6 532.92" : u"M550.4 532.92Q581.6 492.36 612.8 532.92");
}

QPainterPath NibboArt::mouth(NibboSkin skin)
{
    // Only Halloween has its own mouth; every other skin uses the second path.
    return SVGPath::parse(skin == NibboSkin::Halloween
            ? u"M452 562Q512 584 572 562Q566 618 512 622Q458 618 452 562Z"
            : u"M480 568Q512 563.6 544 568Q539.6 607 512 607Q484.4 607 480 568Z");
}

QPainterPath NibboArt::innerMouth(NibboSkin skin)
{
    QPainterPath path;
    // Winding fill keeps overlapping subpaths solid, where the default odd-even fill would cut
    // holes where they overlap.
    path.setFillRule(Qt::WindingFill);
    if (skin == NibboSkin::Halloween) {
        path.addRoundedRect(QRectF(482, 566, 18, 18), 3, 3);
        path.addRoundedRect(QRectF(524, 566, 18, 18), 3, 3);
    } else {
        path.addEllipse(QRectF(497, 585.9, 30, 17.2));
    }
    return path;
}

std::array<NibboArt::Gloss, 3> NibboArt::glossStrokes()
{
    // Each entry holds a path, a pen width in design units and an opacity; NibboBitmaps::tile
    // paints them as round-capped white strokes.
    return {{
        {SVGPath::parse(u"M176 330C180 240 226 170 318 150"), 22, 0.75},
        {SVGPath::parse(u"M236 150C250 146 262 144 274 143"), 14, 0.6},
        {SVGPath::parse(u"M836 170C862 196 878 224 884 262"), 12, 0.45},
    }};
}

QPainterPath NibboArt::pumpkinStem()
{
    return SVGPath::parse(u"M492 352C490 326 494 306 508 292C514 286 526 288 530 296C522 308 518 326 524 352Z");
}

QRectF NibboArt::haloRect()
{
    // A 720-unit square centred on haloCentre(): 152 + 360 = 512 and 168 + 360 = 528.
    return {152, 168, 720, 720};
}

QPointF NibboArt::haloCentre()
{
    return {512, 528};
}

QPainterPath NibboArt::halo()
{
    QPainterPath path;
    path.addEllipse(haloRect());
    return path;
}

QPainterPath NibboArt::cheeks()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(QRectF(350, 544.4, 72, 43.2));
    path.addEllipse(QRectF(602, 544.4, 72, 43.2));
    return path;
}

QPainterPath NibboArt::stars()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const double x : kEyeX) {
        for (int k = 0; k < 10; ++k) {
            // The ten vertices are 36 degrees apart and start at -90 degrees, which with y down
            // points straight up, so k = 0 is the top point (x, kEyeY - 42).
            const double angle = (-90.0 + 36.0 * k) * std::numbers::pi / 180.0;
            // Even vertices are the outer points at radius 42, and odd ones are the inner corners
            // at 18.9, which is 0.45 of that.
            const double radius = k % 2 == 0 ? 42 : 18.9;
            const QPointF p(x + radius * std::cos(angle), kEyeY + radius * std::sin(angle));
            if (k == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        path.closeSubpath();
    }
    return path;
}

QPointF NibboArt::glintCentre(double eyeX, NibboSkin skin)
{
    return skin == NibboSkin::Halloween ? QPointF(eyeX, 528.5) : QPointF(eyeX + 9.3, 505.4);
}

QPainterPath NibboArt::glint(double eyeX, NibboSkin skin)
{
    const QPointF c = glintCentre(eyeX, skin);
    const double big = skin == NibboSkin::Halloween ? 13.02 : 16.12;
    // This is the per-axis offset of the diagonal corners, so they sit 0.28 of the tip length from
    // the centre: for the normal skin, big = 16.12 gives small ≈ 3.19.
    const double small = 0.28 * big * std::numbers::sqrt2 / 2;
    const std::array<QPointF, 8> points {QPointF(0, -big), QPointF(small, -small), QPointF(big, 0),
        QPointF(small, small), QPointF(0, big), QPointF(-small, small), QPointF(-big, 0), QPointF(-small, -small)};
    QPainterPath path;
    path.moveTo(c + points[0]);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(c + points[i]);
    path.closeSubpath();
    return path;
}

QPainterPath NibboArt::highlightDot(double eyeX)
{
    QPainterPath path;
    path.addEllipse(QRectF(eyeX - 12.71, 531.61, 8.06, 8.06));
    return path;
}

std::array<QPointF, 48> NibboArt::eyeOutline(double x, NibboLids lids, NibboSkin skin)
{
    std::array<QPointF, 48> points;
    if (skin == NibboSkin::Halloween) {
        const std::array<QPointF, 3> corners {QPointF(x, 473.9), QPointF(x + 38.75, 551.6), QPointF(x - 38.75, 551.6)};
        for (std::size_t edge = 0; edge < 3; ++edge) {
            const QPointF a = corners[edge];
            const QPointF b = corners[(edge + 1) % 3];
            // k runs from 0 to 15, so each edge starts at its own corner and stops short of the
            // next, which the following edge supplies: 48 points and none repeated.
            for (std::size_t k = 0; k < 16; ++k)
                points[edge * 16 + k] = a + (b - a) * (double(k) / 16.0);
        }
    } else {
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The points step by 7.5 degrees from the rightmost one; with y down they cover the
            // lower half first. The half-axes are 31 across and 42 down.
            const double theta = 2 * std::numbers::pi * double(i) / 48.0;
            points[i] = QPointF(x + 31 * std::cos(theta), kEyeY + 42 * std::sin(theta));
        }
    }
    const NibboLidLines lines = nibboLidLines(lids);
    for (QPointF &p : points) {
        // Every eye point lies within 38.75 of x, which is inside both lid half-widths (46.5 and
        // 52.7), so both clamps reach every point.
        const double u = (p.x() - x) / 46.5;
        if (std::abs(u) < 1)
            p.setY(std::max(p.y(), lines.upper + 42 * std::sqrt(1 - u * u)));
        const double v = (p.x() - x) / 52.7;
        if (std::abs(v) < 1)
            p.setY(std::min(p.y(), lines.lower - 52.5 * std::sqrt(1 - v * v)));
    }
    return points;
}
