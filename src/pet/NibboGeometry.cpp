// NibboGeometry.cpp: sizes and transforms of the mascot's two surfaces.
#include "pet/NibboGeometry.h"

#include <cmath>

// Size 84: pad is round(13.44) = 13, so the tile surface is 110 points square, with the tile 13
// from the left and 9.1 from the top, leaving 16.9 below.
double NibboGeometry::padFor(double size)
{
    return std::round(0.16 * size); // std::round rounds halves away from zero
}

NibboGeometry NibboGeometry::tile(double size)
{
    const double pad = padFor(size);
    return {size, QSizeF(size + 2 * pad, size + 2 * pad), QPointF(pad, 0.7 * pad)};
}

NibboGeometry NibboGeometry::effects(double size)
{
    const double pad = padFor(size);
    // Size 84: f = round(184.8) = 185, inset 50.5, and the tile is raised 0.3 × 13 = 3.9 to sit
    // 46.6 from the top.
    const double f = std::round(2.2 * size);
    const double inset = (f - size) / 2;
    return {size, QSizeF(f, f), QPointF(inset, inset - 0.3 * pad)};
}

QTransform NibboGeometry::designTransform() const
{
    const double s = scale();
    // Design (100, 100) lands at (origin.x, stage height − origin.y), the tile's top-left corner
    // in y-up points.
    return QTransform(s, 0, 0, -s, origin.x() - 100 * s, stage.height() - origin.y() + 100 * s);
}

QTransform NibboGeometry::designTransformDown() const
{
    const double s = scale();
    return QTransform(s, 0, 0, s, origin.x() - 100 * s, origin.y() - 100 * s);
}
