// StereoMode.h: how far clicks are placed left or right by where the pointer is, and the pan law that places
// them. Stored as the case name.
#pragma once

#include "base/CaseNames.h"

#include <algorithm>
#include <array>

enum class StereoMode { Off, Subtle, Wide };

inline constexpr std::array<CaseName<StereoMode>, 3> kStereoModeNames {{
    {StereoMode::Off, "off"},
    {StereoMode::Subtle, "subtle"},
    {StereoMode::Wide, "wide"},
}};

// The pan, -1 (left) to 1 (right), of a click at horizontal position x on a desktop that starts at `left` and
// is `width` wide: a smooth curve, steepest in the middle and flat at the edges, where it reaches ±0.45
// (subtle) or ±0.8 (wide). Off, or a desktop without width, gives 0; x outside the desktop counts as its edge.
inline double stereoPan(StereoMode mode, double x, double left, double width)
{
    if (mode == StereoMode::Off || !(width > 0))
        return 0;
    const double u = std::clamp(2 * (x - left) / width - 1, -1.0, 1.0);
    const double k = mode == StereoMode::Subtle ? 0.45 : 0.8;
    return k * u * (3 - u * u) / 2;
}
