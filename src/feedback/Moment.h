// Moment.h: the two short sounds that follow a pressed button: the double-click sound and the long-press
// (hold) sound. Stored as the case name.
#pragma once

#include "platform/CaseNames.h"

#include <array>

enum class Moment { Double, Hold };

inline constexpr std::array<CaseName<Moment>, 2> kMomentNames {{
    {Moment::Double, "double"},
    {Moment::Hold, "hold"},
}};
