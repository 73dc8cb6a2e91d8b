// RippleSample.h: one request to play the try-it pad's sample ripple. The pad raises `count` by one for each
// request; the preview plays each new count of 1 or more once. Plain value.
#pragma once

#include "model/Button.h"

struct RippleSample
{
    int count = 0;
    Button button = Button::Left;

    friend bool operator==(const RippleSample &, const RippleSample &) = default;
};
