// NibboArt.h: the mascot's artwork in design units (1024 square, y down, tile 100..924): the path data of
// every drawn stroke and outline and the shapes built from numbers (stars, glints, dots, cheeks). Everything
// here is a constant picture; NibboRig maps it onto its surfaces. Pure.
#pragma once

#include "pet/NibboLids.h"
#include "pet/NibboSkin.h"

#include <QPainterPath>
#include <QRectF>

#include <array>

namespace NibboArt {

// Centres of the two eyes on x, left first; every eye is centred on y = kEyeY.
constexpr std::array<double, 2> kEyeX {440, 584};
constexpr double kEyeY = 518;

// The tile's rounded square; also its hit path and clip.
QPainterPath tileOutline();
// The three mark strokes at the upper right, or mirrored (x -> 1024 - x) at the upper left.
QPainterPath mark(int index, bool mirrored);
// The centres of the marks' stroke boxes, their pivots.
QPointF markPivot(int index, bool mirrored);
// The two squeezed-eye arcs, left (0) and right (1).
QPainterPath squeezeArc(int index);
QPainterPath mouth(NibboSkin skin);
// The tongue (normal) or the two teeth (halloween).
QPainterPath innerMouth(NibboSkin skin);

struct Gloss
{
    QPainterPath path;
    double width; // design units
    double opacity;
};
std::array<Gloss, 3> glossStrokes();
QPainterPath pumpkinStem();

QRectF haloRect();
QPointF haloCentre();
QPainterPath halo();
QPainterPath cheeks();
// Two five-pointed stars on the eye centres, left first, in one path.
QPainterPath stars();
// The four-pointed glint of eye `eyeX` and its centre.
QPainterPath glint(double eyeX, NibboSkin skin);
QPointF glintCentre(double eyeX, NibboSkin skin);
QPainterPath highlightDot(double eyeX);
// The 48 outline points of an eye (an ellipse, or a triangle for halloween) clipped by the lids, in order.
std::array<QPointF, 48> eyeOutline(double eyeX, NibboLids lids, NibboSkin skin);

} // namespace NibboArt
