// NibboGeometry.h: one drawing surface of the mascot (the tile surface or the larger effects surface) and
// the design transform that maps the mascot's 1024-unit design space (y down, the tile spanning 100 to 924)
// onto it. Surfaces are y-up, origin at the bottom left, so the transform also turns the design upside
// down; the tree that draws a surface is flipped once when it is painted. Pure value.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

struct NibboGeometry
{
    double size = 0; // the tile's side in points
    QSizeF stage; // the surface's size in points
    QPointF origin; // the tile's top-left corner from the surface's top-left corner, y down

    // Body sizes are 72, 84 or 96 points in practice; any positive size works.
    static NibboGeometry tile(double size);
    static NibboGeometry effects(double size);
    // The margin around the tile on the tile surface: 16 % of the size, rounded half away from zero.
    static double padFor(double size);

    // Points per design unit.
    double scale() const { return size / 824.0; }
    // Design space to surface points (y up).
    QTransform designTransform() const;
    QPointF map(QPointF design) const { return designTransform().map(design); }
    // Design space to surface points with y down (the surface's top row first), for painting bitmaps.
    QTransform designTransformDown() const;
};
