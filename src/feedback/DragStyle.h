// DragStyle.h: the sound looped while the pointer drags. Stored as the case name.
#pragma once

#include "platform/CaseNames.h"

#include <array>

enum class DragStyle { Off, Pencil, Zipper, Hum };

inline constexpr std::array<CaseName<DragStyle>, 4> kDragStyleNames {{
    {DragStyle::Off, "off"},
    {DragStyle::Pencil, "pencil"},
    {DragStyle::Zipper, "zipper"},
    {DragStyle::Hum, "hum"},
}};
