// LayerValue.cpp: blending of layer values and access to a layer state by property.
#include "motion/LayerValue.h"

#include <algorithm>

// Points are scaled first, then rotated, then translated: with scale (2, 1), rotation π/2 and
// translation (10, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
QTransform LayerTransform::toQTransform() const
{
    QTransform t;
    t.translate(translateX, translateY);
    if (rotation != 0)
        t.rotateRadians(rotation);
    t.scale(scaleX, scaleY);
    return t;
}

namespace {

// `f` is not clamped, so values past 0 or 1 extrapolate: lerp(2, 6, 0.25) is 3, and lerp(2, 6,
// 1.5) is 8.
double lerp(double a, double b, double f)
{
    return a + (b - a) * f;
}

QPointF lerp(QPointF a, QPointF b, double f)
{
    return a + (b - a) * f;
}

// Paths blend point by point only when both have the same number of elements of the same types;
// otherwise the result jumps from `a` to `b` at f = 0.5.
QPainterPath lerp(const QPainterPath &a, const QPainterPath &b, double f)
{
    const int count = a.elementCount();
    bool same = count == b.elementCount();
    for (int i = 0; same && i < count; ++i)
        same = a.elementAt(i).type == b.elementAt(i).type;
    if (!same)
        return f < 0.5 ? a : b;
    // Starting from a copy of `a` keeps its element types and fill rule; only the positions move.
    QPainterPath out = a;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element ea = a.elementAt(i);
        const QPainterPath::Element eb = b.elementAt(i);
        out.setElementPositionAt(i, lerp(ea.x, eb.x, f), lerp(ea.y, eb.y, f));
    }
    return out;
}

QColor lerp(const QColor &a, const QColor &b, double f)
{
    // Each channel is clamped because an overshooting `f` could leave the valid range: from 0.5 to
    // 1.0 at f = 1.2 gives 1.1, stored as 1.0.
    const auto channel = [f](float x, float y) { return std::clamp(float(lerp(x, y, f)), 0.0f, 1.0f); };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()), channel(a.blueF(), b.blueF()),
        channel(a.alphaF(), b.alphaF()));
}

// Each field blends on its own, and rotation blends linearly in radians, so going from 0 to 2π
// turns a full circle rather than staying put.
LayerTransform lerp(const LayerTransform &a, const LayerTransform &b, double f)
{
    return {lerp(a.scaleX, b.scaleX, f), lerp(a.scaleY, b.scaleY, f), lerp(a.rotation, b.rotation, f),
        lerp(a.translateX, b.translateX, f), lerp(a.translateY, b.translateY, f)};
}

QRectF lerp(const QRectF &a, const QRectF &b, double f)
{
    return {lerp(a.topLeft(), b.topLeft(), f), QSizeF(lerp(a.width(), b.width(), f), lerp(a.height(), b.height(), f))};
}

} // namespace

// Values holding different alternatives do not blend: `a` comes back unchanged whatever `f` is.
LayerValue interpolate(const LayerValue &a, const LayerValue &b, double f)
{
    if (a.index() != b.index())
        return a;
    return std::visit(
        [&b, f](const auto &from) -> LayerValue {
            using T = std::decay_t<decltype(from)>;
            // The indices match here, so `b` holds the same type T and std::get cannot throw.
            return lerp(from, std::get<T>(b), f);
        },
        a);
}

// Scale reads scaleX only, while set() writes one value to both axes.
LayerValue LayerState::get(LayerProperty property) const
{
    switch (property) {
    case LayerProperty::Position:
        return position;
    case LayerProperty::Bounds:
        return bounds;
    case LayerProperty::Opacity:
        return opacity;
    case LayerProperty::Transform:
        return transform;
    case LayerProperty::Scale:
    case LayerProperty::ScaleX:
        return transform.scaleX;
    case LayerProperty::ScaleY:
        return transform.scaleY;
    case LayerProperty::Rotation:
        return transform.rotation;
    case LayerProperty::TranslationX:
        return transform.translateX;
    case LayerProperty::TranslationY:
        return transform.translateY;
    case LayerProperty::Path:
        return path;
    case LayerProperty::LineWidth:
        return lineWidth;
    case LayerProperty::StrokeColor:
        return strokeColor;
    case LayerProperty::FillColor:
        return fillColor;
    }
    // Reached only for a value outside the listed properties.
    return opacity;
}

// A value of the wrong type for the property is ignored, leaving the member as it was.
void LayerState::set(LayerProperty property, const LayerValue &value)
{
    const auto assign = [&value](auto &member) {
        using T = std::decay_t<decltype(member)>;
        if (const T *v = std::get_if<T>(&value))
            member = *v;
    };
    switch (property) {
    case LayerProperty::Position:
        assign(position);
        break;
    case LayerProperty::Bounds:
        assign(bounds);
        break;
    case LayerProperty::Opacity:
        assign(opacity);
        break;
    case LayerProperty::Transform:
        assign(transform);
        break;
    case LayerProperty::Scale:
        assign(transform.scaleX);
        assign(transform.scaleY);
        break;
    case LayerProperty::ScaleX:
        assign(transform.scaleX);
        break;
    case LayerProperty::ScaleY:
        assign(transform.scaleY);
        break;
    case LayerProperty::Rotation:
        assign(transform.rotation);
        break;
    case LayerProperty::TranslationX:
        assign(transform.translateX);
        break;
    case LayerProperty::TranslationY:
        assign(transform.translateY);
        break;
    case LayerProperty::Path:
        assign(path);
        break;
    case LayerProperty::LineWidth:
        assign(lineWidth);
        break;
    case LayerProperty::StrokeColor:
        assign(strokeColor);
        break;
    case LayerProperty::FillColor:
        assign(fillColor);
        break;
    }
}
