// Button.h: the three kinds of mouse button that sounds, ripple colours, statistics and held ripples
// are keyed by. Click rhythms and pointer tracks use the raw button number instead
// (0 left, 1 right, 2 middle, 3 back, 4 forward, higher for further buttons).
#pragma once

enum class Button { Left, Right, Other };

// The kind of a raw button number.
constexpr Button buttonForRawNumber(int raw)
{
    return raw == 0 ? Button::Left : raw == 1 ? Button::Right : Button::Other;
}
