// ScrollStyle.h: the scroll-tick styles the user can pick instead of the click sound's own tick.
// Stored as the case name.
#pragma once

#include "platform/CaseNames.h"

#include <array>

enum class ScrollStyle { Fine, Ratchet, Detent, Soft, Bubble, Zipper, Rotary, Silent };

inline constexpr std::array<CaseName<ScrollStyle>, 8> kScrollStyleNames {{
    {ScrollStyle::Fine, "fine"},
    {ScrollStyle::Ratchet, "ratchet"},
    {ScrollStyle::Detent, "detent"},
    {ScrollStyle::Soft, "soft"},
    {ScrollStyle::Bubble, "bubble"},
    {ScrollStyle::Zipper, "zipper"},
    {ScrollStyle::Rotary, "rotary"},
    {ScrollStyle::Silent, "silent"},
}};
