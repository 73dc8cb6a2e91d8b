// DragStyle.h: the sound looped while the pointer drags, and how loud each loop plays at full drag speed.
// Stored as the case name.
#pragma once

#include "base/CaseNames.h"

#include <array>

enum class DragStyle { Off, Pencil, Zipper, Hum };

inline constexpr std::array<CaseName<DragStyle>, 4> kDragStyleNames {{
    {DragStyle::Off, "off"},
    {DragStyle::Pencil, "pencil"},
    {DragStyle::Zipper, "zipper"},
    {DragStyle::Hum, "hum"},
}};

// The loudness of a style's loop at full drag speed; the engine scales it by the speed.
constexpr double dragStyleLevel(DragStyle style)
{
    switch (style) {
    case DragStyle::Off:
        return 0;
    case DragStyle::Pencil:
        return 0.5;
    case DragStyle::Zipper:
        return 0.42;
    case DragStyle::Hum:
        return 0.34;
    }
    return 0;
}
