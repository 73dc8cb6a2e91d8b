// ScreenScaling.cpp: the per-screen mapping and Qt's screen list.
#include "platform/ScreenScaling.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

QRectF physicalFrame(const ScreenScale &screen)
{
    return QRectF(screen.logical.topLeft(), screen.logical.size() * screen.ratio);
}

double distanceTo(const QRectF &rect, QPointF p)
{
    const double dx = std::max({rect.left() - p.x(), 0.0, p.x() - rect.right()});
    const double dy = std::max({rect.top() - p.y(), 0.0, p.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

// The screen whose frame (as `frameOf` gives it) holds p, else the nearest one. Frames hold their left
// and top edges but not their right and bottom ones, so a point on the seam of two screens belongs to
// the one that starts there.
template <class FrameOf>
const ScreenScale *screenFor(QPointF p, const QList<ScreenScale> &screens, FrameOf frameOf)
{
    for (const ScreenScale &screen : screens) {
        const QRectF frame = frameOf(screen);
        if (p.x() >= frame.left() && p.x() < frame.right() && p.y() >= frame.top() && p.y() < frame.bottom())
            return &screen;
    }
    const ScreenScale *best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const ScreenScale &screen : screens) {
        const double d = distanceTo(frameOf(screen), p);
        if (d < bestDistance) {
            best = &screen;
            bestDistance = d;
        }
    }
    return best;
}

double safeRatio(const ScreenScale &screen)
{
    return screen.ratio > 0 && std::isfinite(screen.ratio) ? screen.ratio : 1.0;
}

} // namespace

namespace ScreenScaling {

QList<ScreenScale> current()
{
    QList<ScreenScale> out;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return out;
    const QList<QScreen *> screens = QGuiApplication::screens();
    out.reserve(screens.size());
    for (const QScreen *screen : screens)
        out.append(ScreenScale {QRectF(screen->geometry()), screen->devicePixelRatio()});
    return out;
}

QPointF toLogical(QPointF physical, const QList<ScreenScale> &screens)
{
    const ScreenScale *screen = screenFor(physical, screens, physicalFrame);
    if (!screen)
        return physical;
    const QPointF origin = screen->logical.topLeft();
    return origin + (physical - origin) / safeRatio(*screen);
}

QPointF toPhysical(QPointF logical, const QList<ScreenScale> &screens)
{
    const ScreenScale *screen = screenFor(logical, screens, [](const ScreenScale &s) { return s.logical; });
    if (!screen)
        return logical;
    const QPointF origin = screen->logical.topLeft();
    return origin + (logical - origin) * safeRatio(*screen);
}

} // namespace ScreenScaling
