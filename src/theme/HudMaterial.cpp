// HudMaterial.cpp: the rim is a 2-point stroke of the shape's outline clipped to the shape, which leaves exactly
// its inner half, for any shape.
#include "theme/HudMaterial.h"

#include "theme/VisualEffect.h"

#include <QPainter>

#include <algorithm>

namespace HudMaterial {

QColor fill(bool seeThrough)
{
    return VisualEffect::color(VisualEffect::Material::HudWindow, ColorScheme::Dark, true, seeThrough);
}

QPainterPath capsule(const QRectF &rect)
{
    QPainterPath path;
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void paint(QPainter &painter, const QPainterPath &shape, bool seeThrough, const QColor &rim)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fill(seeThrough));
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.strokePath(shape, QPen(rim, 2));
    painter.restore();
}

} // namespace HudMaterial
