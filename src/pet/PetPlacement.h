// PetPlacement.h: where the pet's two windows go, in X11's global logical pixels (y down): the default
// corner, clamping a wanted tile centre onto a screen that exists, and the window origins that put the
// tile's centre there. Pure; the desktop pet passes the screens' frames.
#pragma once

#include <QPointF>
#include <QRectF>

#include <vector>

namespace PetPlacement {

struct Screen
{
    QRectF frame; // the whole screen
    QRectF available; // less panels and docks
};

// The frame used when there is no screen at all.
QRectF fallbackFrame();
// The bottom right corner of `available`, 36 points in from both edges plus half the body size.
QPointF defaultCenter(const QRectF &available, double bodySize);
// `target` moved onto the visible frame of the first screen whose frame holds it (else the first screen),
// far enough in for a body of `bodySize`; onto the fallback frame with no screens. Non-finite coordinates
// count as held by no screen and end on the first screen's edge.
QPointF clampedCenter(QPointF target, const std::vector<Screen> &screens, double bodySize);
// The tile window's origin that puts the tile centre at `center`, rounded half away from zero; `tileCentre`
// is the centre's place in the window (y down).
QPointF windowOrigin(QPointF center, QPointF tileCentre);
// The effects window's origin: the tile window's plus `fxOffset`, rounded half away from zero.
QPointF effectsOrigin(QPointF windowOrigin, QPointF fxOffset);

} // namespace PetPlacement
