// Touch.h: one press shown on a try pad: where it landed (pad coordinates, origin at the top left, y down),
// with which button, and whether the button was let go. Plain value; the pads keep them in a TouchList.
#pragma once

#include "model/Button.h"

#include <QPointF>

#include <cstdint>

struct Touch
{
    // Fresh for each press: the identity of its glow.
    std::uint64_t id = 0;
    QPointF point;
    Button button = Button::Left;
    bool released = false;
};
