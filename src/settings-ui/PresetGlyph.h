// PresetGlyph.h: a miniature of a preset's ripple on a round backdrop, 28 points square: the look's style,
// size, line weight, left colour and opacity, drawn small enough to tell the five looks apart at a glance.
// Painted by the preset cards into their own face (so it shrinks with the card when pressed); the geometry is
// a set of pure functions so that it can be checked without pixels. Main thread only.
#pragma once

#include "model/Preset.h"
#include "platform/Appearance.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace PresetGlyph {

inline constexpr qreal kSide = 28;
inline constexpr qreal kCentreDot = 6;

// Across the shape, in points, for a look's diameter: 8 at 12 and below, 26 at 140 and above, linear between.
qreal shapeSize(double diameter);
// The ring's line width for a line weight: 1.6 times the ripple's own line factor.
qreal lineWidth(Settings::RippleThickness thickness);
// How much wider than the ring its dark halo is.
qreal haloExtra(qreal lineWidth);
// The look's left colour, or the fallback blue when its text does not parse.
QColor colour(const PresetLook &look);

// Draws the shape and its centre dot (no backdrop) centred on `centre`, at the look's opacity.
void paintShape(QPainter &painter, const QPointF &centre, const PresetLook &look);
// Draws the whole glyph, backdrop and shape, filling `frame`, in the colours of `scheme`.
void paint(QPainter &painter, const QRectF &frame, const PresetLook &look, ColorScheme scheme);

} // namespace PresetGlyph
