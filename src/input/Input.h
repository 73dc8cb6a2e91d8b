// Input.h: one mouse input as the event tap delivers it: a press or release of a button, or one scroll
// notch, each at the pointer's global position (logical pixels, origin at the top left of the desktop).
// Drags produce no input value; they reach only the side feeds that want them.
#pragma once

#include "model/Button.h"

#include <QPointF>

struct Input {
    enum class Kind { Press, Release, ScrollNotch };

    Kind kind = Kind::Press;
    Button button = Button::Left; // meaningless for a scroll notch
    QPointF location;

    static Input press(Button b, QPointF at) { return {Kind::Press, b, at}; }
    static Input release(Button b, QPointF at) { return {Kind::Release, b, at}; }
    static Input scrollNotch(QPointF at) { return {Kind::ScrollNotch, Button::Left, at}; }

    friend bool operator==(const Input &, const Input &) = default;
};
