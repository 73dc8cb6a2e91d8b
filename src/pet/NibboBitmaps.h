// NibboBitmaps.h: the mascot's two painted bitmaps, made once per rig at the screen's backing scale: the
// tile (body with its drop shadow, shading, the socket with its face plate, the base under the cap, gloss
// and rim light) and the cap (a round cap, or a ribbed pumpkin with a stem). Both cover the whole tile
// surface, top row first as the design space is y down. Main thread.
#pragma once

#include "pet/NibboGeometry.h"
#include "pet/NibboSkin.h"

#include <QColor>
#include <QGradientStops>
#include <QImage>

#include <initializer_list>
#include <utility>

namespace NibboBitmaps {

// ARGB32 premultiplied images of ceil(scale * stage) pixels with device pixel ratio `scale`; a null image
// when one that large can't be made.
QImage tile(const NibboGeometry &geo, NibboSkin skin, double scale);
QImage cap(const NibboGeometry &geo, NibboSkin skin, double scale);

// The pixel size of a surface's bitmap at `scale`.
QSize pixelSize(const NibboGeometry &geo, double scale);

// Gradient stops (location 0...1, colour) in the order given.
QGradientStops gradient(std::initializer_list<std::pair<double, QColor>> stops);
// #RRGGBB with an opacity.
QColor rgb(QRgb rgb, double opacity = 1);

// The soft shadow `shape` casts: its alpha blurred (three box passes approximating a Gaussian of `sigma`
// pixels) and tinted with `color` (its alpha included). Same size and pixel ratio as `shape`.
QImage shadowOf(const QImage &shape, double sigma, const QColor &color);

} // namespace NibboBitmaps
