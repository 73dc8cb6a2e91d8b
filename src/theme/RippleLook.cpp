// RippleLook.cpp: reading a look from the settings and telling which button changed.
#include "theme/RippleLook.h"

RippleLook RippleLook::of(const Settings &settings)
{
    RippleLook look;
    look.style = settings.rippleStyle();
    look.diameter = settings.rippleDiameter();
    // The order left, right, other fixes the indices that changedButton compares.
    look.colors = {settings.leftColor(), settings.rightColor(), settings.otherColor()};
    look.speed = settings.rippleSpeed();
    look.echo = settings.rippleEcho();
    look.thickness = settings.rippleThickness();
    look.opacity = settings.rippleOpacity();
    return look;
}

Button RippleLook::changedButton(const RippleLook &next) const
{
    // Right is checked before Other, so when both colours change the right button wins; Left is
    // also returned when no colour changed, for example when only the diameter changed.
    if (colors[1] != next.colors[1])
        return Button::Right;
    if (colors[2] != next.colors[2])
        return Button::Other;
    return Button::Left;
}
