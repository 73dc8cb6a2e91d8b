// HapticStrength.h: the strength of trackpad pulses, stored as its text.
#pragma once

#include "base/CaseNames.h"

#include <array>

enum class HapticStrength { Off, Light, Medium, Firm };

inline constexpr std::array<CaseName<HapticStrength>, 4> kHapticStrengthNames {{
    {HapticStrength::Off, "off"},
    {HapticStrength::Light, "light"},
    {HapticStrength::Medium, "medium"},
    {HapticStrength::Firm, "firm"},
}};
