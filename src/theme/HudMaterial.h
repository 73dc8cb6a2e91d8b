// HudMaterial.h: the dark heads-up material of the floating capsules and panels (the on-screen indicators, the
// recorder's bar, countdown and pill): its fill, cut to a shape, with a hairline rim drawn inside the shape's
// edge so it never spills outside. Heads-up surfaces are dark whatever the desktop's appearance. Main thread.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace HudMaterial {

// The fill; `seeThrough` when the window shows the desktop behind it (a translucent window under a compositing
// manager), else the material's own opaque tone.
QColor fill(bool seeThrough);
// A capsule filling `rect` (the radius is half its shorter side).
QPainterPath capsule(const QRectF &rect);
// The material inside `shape` with a 1-point rim of `rim` inside its edge.
void paint(QPainter &painter, const QPainterPath &shape, bool seeThrough, const QColor &rim);

} // namespace HudMaterial
