// ScrollStyle.h: the scroll-tick styles the user can pick instead of the click sound's own tick, with their
// names, blurbs and tick sounds. Stored as the case name.
#pragma once

#include "base/CaseNames.h"
#include "model/SoundProfile.h"

#include <QString>

#include <array>
#include <optional>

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

struct ScrollStyleInfo {
    QString name;
    QString blurb;
    std::optional<SoundProfile::Tick> tick; // none: the style makes no sound (silent)
};

// The row of a style, from a table built on first use and never changed.
const ScrollStyleInfo &scrollStyleInfo(ScrollStyle style);
