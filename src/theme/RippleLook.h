// RippleLook.h: the settings that decide how a ripple looks, taken together at one moment, so that the try-it
// pad can tell when they changed and which button's ripple shows the change best. Pure value.
#pragma once

#include "model/Button.h"
#include "model/Settings.h"

#include <QString>

#include <array>

struct RippleLook
{
    Settings::RippleStyle style = Settings::RippleStyle::Ring;
    double diameter = 72;
    // Colour texts of the left, right and other buttons, compared as text.
    std::array<QString, 3> colors;
    Settings::RippleSpeed speed = Settings::RippleSpeed::Normal;
    bool echo = true;
    Settings::RippleThickness thickness = Settings::RippleThickness::Regular;
    double opacity = 1;

    static RippleLook of(const Settings &settings);

    // The button whose ripple shows the change from this look to `next`: right when the right colour
    // differs, else other when the other colour differs, else left.
    Button changedButton(const RippleLook &next) const;

    friend bool operator==(const RippleLook &, const RippleLook &) = default;
};
