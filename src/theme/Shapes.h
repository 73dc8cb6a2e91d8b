// Shapes.h: the outlines the theme draws with. Corners are "continuous": each one eases out of the straight
// edge over a little more than its radius instead of meeting a quarter circle at once, so boxes and tiles read
// soft rather than cut. Pure geometry on QPainterPath.
#pragma once

#include <QPainterPath>
#include <QRectF>

namespace Shapes {

// A rectangle with continuous corners of `radius` (limited to half the shorter side).
QPainterPath roundedRect(const QRectF &rect, qreal radius);
// A capsule: fully rounded ends across the shorter side.
QPainterPath capsule(const QRectF &rect);
// The path a pen of `width` follows so that its stroke stays inside `rect`'s rounded outline.
QPainterPath insetStroke(const QRectF &rect, qreal radius, qreal width);

} // namespace Shapes
