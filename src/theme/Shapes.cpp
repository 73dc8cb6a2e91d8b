// Shapes.cpp: each continuous corner is one cubic from a point 1.28 radii along one edge to the same point on
// the other, its control points placed so the curve passes where a circular corner of that radius would at
// 45 degrees. With a radius of half the side (a capsule) it becomes the usual circular arc.
#include "theme/Shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kExtent = 1.28; // how far along the edge a corner begins, in radii
constexpr qreal kArcMidpoint = 8 * (1 - M_SQRT1_2); // 8 x the circle's 45-degree point, in radii

} // namespace

namespace Shapes {

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    const qreal half = std::min(rect.width(), rect.height()) / 2;
    const qreal r = std::clamp(radius, 0.0, half);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    const qreal p = std::min(r * kExtent, half); // where the corner leaves the edge
    const qreal c = (kArcMidpoint * r - p) / 3; // control points, measured from the corner
    const qreal l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();

    path.moveTo(l + p, t);
    path.lineTo(rt - p, t);
    path.cubicTo(rt - c, t, rt, t + c, rt, t + p);
    path.lineTo(rt, b - p);
    path.cubicTo(rt, b - c, rt - c, b, rt - p, b);
    path.lineTo(l + p, b);
    path.cubicTo(l + c, b, l, b - c, l, b - p);
    path.lineTo(l, t + p);
    path.cubicTo(l, t + c, l + c, t, l + p, t);
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF &rect)
{
    return roundedRect(rect, std::min(rect.width(), rect.height()) / 2);
}

QPainterPath insetStroke(const QRectF &rect, qreal radius, qreal width)
{
    const qreal inset = width / 2;
    return roundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset));
}

} // namespace Shapes
