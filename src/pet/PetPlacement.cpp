// PetPlacement.cpp: the placement arithmetic, done in doubles and rounded once at the end.
#include "pet/PetPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF rounded(QPointF p)
{
    return {std::round(p.x()), std::round(p.y())}; // halves away from zero
}

// Edges as origin + size: QRectF::right() is the same here, but kept explicit for readers of QRect code.
double maxX(const QRectF &r)
{
    return r.x() + r.width();
}

double maxY(const QRectF &r)
{
    return r.y() + r.height();
}

} // namespace

QRectF PetPlacement::fallbackFrame()
{
    return {0, 0, 1440, 900};
}

QPointF PetPlacement::defaultCenter(const QRectF &available, double bodySize)
{
    const double h = bodySize / 2;
    return {maxX(available) - h - 36, maxY(available) - h - 36};
}

QPointF PetPlacement::clampedCenter(QPointF target, const std::vector<Screen> &screens, double bodySize)
{
    const bool finite = std::isfinite(target.x()) && std::isfinite(target.y());
    QRectF v = fallbackFrame();
    if (!screens.empty()) {
        v = screens.front().available;
        if (finite)
            for (const Screen &screen : screens)
                if (screen.frame.contains(target)) {
                    v = screen.available;
                    break;
                }
    }
    if (!finite) {
        // Never seen from the settings (they skip such numbers); kept safe for any other caller.
        target
            = QPointF(std::isfinite(target.x()) ? target.x() : v.x(), std::isfinite(target.y()) ? target.y() : v.y());
    }
    const double h = bodySize / 2;
    double x = std::max(target.x(), v.x() + h);
    x = std::min(x, maxX(v) - h);
    double y = std::max(target.y(), v.y() + h);
    y = std::min(y, maxY(v) - h);
    return {x, y};
}

QPointF PetPlacement::windowOrigin(QPointF center, QPointF tileCentre)
{
    return rounded(center - tileCentre);
}

QPointF PetPlacement::effectsOrigin(QPointF windowOrigin, QPointF fxOffset)
{
    return rounded(windowOrigin + fxOffset);
}
