// ScreenScaling.h: converts between the X server's physical pixels and Qt's logical pixels on desktops
// whose screens have different scales. Qt keeps each screen's top-left corner where the X server has
// it and divides only the size by the screen's scale, so a point maps through the screen it lies on.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

struct ScreenScale {
    QRectF logical; // the screen's frame in logical pixels
    double ratio = 1.0; // physical pixels per logical pixel
};

namespace ScreenScaling {

// Qt's screens now. Needs a QGuiApplication; empty without one or without screens. [main]
QList<ScreenScale> current();

// A global point in physical pixels to logical pixels, through the screen that holds it (the nearest
// screen when none does). Without screens the point is returned unchanged.
QPointF toLogical(QPointF physical, const QList<ScreenScale> &screens);
// The inverse of toLogical.
QPointF toPhysical(QPointF logical, const QList<ScreenScale> &screens);

} // namespace ScreenScaling
