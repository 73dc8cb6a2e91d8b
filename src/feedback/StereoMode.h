// StereoMode.h: how far clicks are placed left or right by where the pointer is. Stored as the case name.
#pragma once

#include "platform/CaseNames.h"

#include <array>

enum class StereoMode { Off, Subtle, Wide };

inline constexpr std::array<CaseName<StereoMode>, 3> kStereoModeNames {{
    {StereoMode::Off, "off"},
    {StereoMode::Subtle, "subtle"},
    {StereoMode::Wide, "wide"},
}};
