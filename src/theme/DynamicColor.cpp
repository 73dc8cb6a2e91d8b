// DynamicColor.cpp: resolution against a widget's appearance.
#include "theme/DynamicColor.h"

#include "theme/Theme.h"

namespace {

QColor faded(QColor color, qreal opacity)
{
    // The existing alpha is scaled, not replaced: alpha 0.5 at opacity 0.4 becomes 0.2.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

QColor DynamicColor::resolve(const QWidget *widget) const
{
    // The widget's scheme comes from Theme::colorScheme, then the light or dark form is picked.
    return resolve(Theme::colorScheme(widget));
}

DynamicColor DynamicColor::withOpacity(qreal opacity) const
{
    return {faded(m_light, opacity), faded(m_dark, opacity)};
}
