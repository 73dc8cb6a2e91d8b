// TouchSpot.h: the soft glow a try pad leaves under a press: a 52-px radial glow, 0.3 opaque at the centre and
// clear at its rim, that pops in from 1.1 to 0.85 while it fades in (0.12 s) and, once the button is let go,
// swells to 1.5 while it fades out (0.4 s). Under Reduce Motion it only fades. The pad that owns it paints it
// in the button's tint; without one, in the theme's colour of that button. Main thread only.
#pragma once

#include "model/Button.h"
#include "theme/AnimatedValue.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <functional>

class DynamicColor;
class QPainter;

class TouchSpot
{
public:
    static constexpr qreal kSide = 52;
    static constexpr double kAppearSeconds = 0.12;
    static constexpr double kReleaseSeconds = 0.4;

    // Starts the pop-in at once; `onChange` is called on every animation step (the owner repaints).
    TouchSpot(QPointF centre, std::function<void()> onChange);
    TouchSpot(const TouchSpot &) = delete;
    TouchSpot &operator=(const TouchSpot &) = delete;

    QPointF centre() const { return m_centre; }
    qreal scale() const { return m_scale.value(); }
    qreal opacity() const { return m_opacity.value(); }
    bool isReleased() const { return m_released; }
    // Everything the spot may cover, at its largest.
    QRectF bounds() const;

    // The button was let go: swell and fade out.
    void release();
    void paint(QPainter &painter, const QColor &tint) const;

    // One glow of `tint` at `centre`, `scale` times its size and `opacity` strong.
    static void paint(QPainter &painter, QPointF centre, qreal scale, qreal opacity, const QColor &tint);
    // The theme's colour of a button's glow: accent for left, orange for right, zest for the others.
    static const DynamicColor &themeTint(Button button);

private:
    QPointF m_centre;
    bool m_reduceMotion;
    bool m_released = false;
    AnimatedValue m_scale;
    AnimatedValue m_opacity;
};
