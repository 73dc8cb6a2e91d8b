// LayerValue.h: the animatable state of a layer (position, bounds, opacity, transform, and a shape's
// path, line width and colours), one value of it, and how two values blend. Used by Layer and Animation.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <variant>

// A layer's own transform, applied about its anchor point: scale first, then rotation, then
// translation (so the translation is never scaled).
struct LayerTransform
{
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0; // radians, clockwise on screen (y points down)
    double translateX = 0;
    double translateY = 0;

    static LayerTransform scaled(double scale) { return {scale, scale, 0, 0, 0}; }
    QTransform toQTransform() const;
    friend bool operator==(const LayerTransform &, const LayerTransform &) = default;
};

// What an animation animates. Transform replaces the whole transform; the others replace one part of it.
enum class LayerProperty {
    Position, // QPointF
    Bounds, // QRectF
    Opacity, // double
    Transform, // LayerTransform
    Scale, // double, both axes
    ScaleX, // double
    ScaleY, // double
    Rotation, // double, radians
    TranslationX, // double
    TranslationY, // double
    Path, // QPainterPath (shape layers)
    LineWidth, // double (shape layers)
    StrokeColor, // QColor (shape layers)
    FillColor, // QColor (shape layers)
};

using LayerValue = std::variant<double, QPointF, QRectF, QColor, QPainterPath, LayerTransform>;

// Blends a towards b by f (0 gives a, 1 gives b; outside 0...1 it extrapolates, which springs and
// overshooting curves need; colours are held to their range). Paths blend point by point when they
// have the same elements (circles of any size do), otherwise they switch at the middle. Values of
// different kinds give a.
LayerValue interpolate(const LayerValue &a, const LayerValue &b, double f);

// Every animatable value of a layer at one moment: its model values, or what is on screen.
struct LayerState
{
    QPointF position;
    QRectF bounds;
    double opacity = 1;
    LayerTransform transform;
    QPainterPath path;
    double lineWidth = 1;
    QColor strokeColor = Qt::transparent;
    QColor fillColor = Qt::transparent;

    LayerValue get(LayerProperty property) const;
    // Sets one property; a value of the wrong kind is ignored.
    void set(LayerProperty property, const LayerValue &value);
};
