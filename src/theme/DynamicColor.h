// DynamicColor.h: a colour with a light and a dark form, picked each time it is resolved for drawing, so a
// view that resolves it in its paint event follows the appearance without observing it. Made by
// Theme::dynamic; cheap to copy.
#pragma once

#include "platform/Appearance.h"

#include <QColor>

class QWidget;

class DynamicColor
{
public:
    DynamicColor() = default;
    // The same colour in both appearances.
    DynamicColor(const QColor &color) // NOLINT(google-explicit-constructor): a plain colour is a dynamic one
        : m_light(color)
        , m_dark(color)
    {
    }
    DynamicColor(const QColor &light, const QColor &dark)
        : m_light(light)
        , m_dark(dark)
    {
    }

    const QColor &light() const { return m_light; }
    const QColor &dark() const { return m_dark; }

    // The dark form for the dark appearance; the light form for every other one, an unknown one included.
    const QColor &resolve(ColorScheme scheme) const { return scheme == ColorScheme::Dark ? m_dark : m_light; }
    // The form for the appearance `widget` is drawn in (Theme::colorScheme).
    QColor resolve(const QWidget *widget) const;
    // Both forms with their alpha multiplied by `opacity`.
    DynamicColor withOpacity(qreal opacity) const;

    friend bool operator==(const DynamicColor &, const DynamicColor &) = default;

private:
    QColor m_light;
    QColor m_dark;
};
