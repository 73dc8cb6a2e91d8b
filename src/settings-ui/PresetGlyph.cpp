// PresetGlyph.cpp: the shapes of the miniature. Shape and centre dot are drawn into a layer of their own and
// laid over the backdrop at the look's opacity, so a faint look stays faint where its halo and ring overlap.
#include "settings-ui/PresetGlyph.h"

#include "model/HexColor.h"
#include "theme/Theme.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

const QColor kFallback(0x2F, 0x6B, 0xFF);

QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

QRectF square(const QPointF &centre, qreal side)
{
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

// A ring of `color` and width `width` on a circle `side` across, over its dark halo.
void paintRing(QPainter &painter, const QPointF &centre, qreal side, const QColor &color, qreal width)
{
    const QRectF circle = square(centre, side);
    QPen halo(withAlpha(Qt::black, 0.18), width + PresetGlyph::haloExtra(width), Qt::SolidLine, Qt::FlatCap,
        Qt::MiterJoin);
    halo.setMiterLimit(10);
    painter.setPen(halo);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    QPen ring = halo;
    ring.setColor(color);
    ring.setWidthF(width);
    painter.setPen(ring);
    painter.drawEllipse(circle);
}

} // namespace

namespace PresetGlyph {

qreal shapeSize(double diameter)
{
    const double t = (diameter - 12) / 128;
    return t <= 0 ? 8 : 8 + 18 * std::min(t, 1.0);
}

qreal lineWidth(Settings::RippleThickness thickness)
{
    switch (thickness) {
    case Settings::RippleThickness::Hairline:
        return 1.6 * 0.4;
    case Settings::RippleThickness::Thin:
        return 1.6 * 0.65;
    case Settings::RippleThickness::Regular:
        return 1.6;
    case Settings::RippleThickness::Bold:
        return 1.6 * 1.6;
    }
    return 1.6;
}

qreal haloExtra(qreal lineWidth)
{
    return lineWidth / 1.6 > 1 ? 1.2 : std::max(1.2 * lineWidth / 1.6, 0.6);
}

QColor colour(const PresetLook &look)
{
    const std::optional<std::uint32_t> rgb = HexColor::parse(look.colors[0]);
    return rgb ? QColor::fromRgb(QRgb(0xFF000000u | *rgb)) : kFallback;
}

void paintShape(QPainter &painter, const QPointF &centre, const PresetLook &look)
{
    const qreal d = shapeSize(look.diameter);
    const qreal w = lineWidth(look.thickness);
    const QColor c = colour(look);

    painter.save();
    painter.setOpacity(painter.opacity() * std::clamp(look.opacity, 0.0, 1.0));
    // One layer for shape and dot, so the opacity applies to them together.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // On whole pixels, so the layer lands on the pixel grid unscaled.
    const QRect area = square(centre, d + 8).toAlignedRect(); // room for the widest halo
    QImage layer(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF mid = centre - QPointF(area.topLeft());
        switch (look.style) {
        case Settings::RippleStyle::Ring:
            paintRing(p, mid, d, c, w);
            break;
        case Settings::RippleStyle::DoubleRing:
            paintRing(p, mid, d, c, w);
            paintRing(p, mid, 0.58 * d, withAlpha(c, 0.75), 0.75 * w);
            break;
        case Settings::RippleStyle::Glow: {
            QRadialGradient glow(mid, d / 2);
            glow.setColorAt(0, withAlpha(c, 0.55));
            glow.setColorAt(0.5, withAlpha(c, 0.25));
            glow.setColorAt(1, withAlpha(c, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(square(mid, d));
            break;
        }
        case Settings::RippleStyle::Dot:
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(c, 0.55));
            p.drawEllipse(square(mid, 0.45 * d));
            break;
        }
        if (look.style != Settings::RippleStyle::Dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(c, 0.45));
            p.drawEllipse(square(mid, kCentreDot));
        }
    }
    painter.drawImage(QRectF(area), layer);
    painter.restore();
}

void paint(QPainter &painter, const QRectF &frame, const PresetLook &look, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::box().resolve(scheme));
    painter.drawEllipse(frame);
    painter.setPen(QPen(Theme::boxStroke().resolve(scheme), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
    paintShape(painter, frame.center(), look);
}

} // namespace PresetGlyph
