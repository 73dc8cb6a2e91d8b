// Moment.h: the two short sounds that follow a pressed button: the double-click sound and the long-press
// (hold) sound, with the ticks they are made of. Stored as the case name.
#pragma once

#include "base/CaseNames.h"
#include "model/SoundProfile.h"

#include <array>

enum class Moment { Double, Hold };

inline constexpr std::array<CaseName<Moment>, 2> kMomentNames {{
    {Moment::Double, "double"},
    {Moment::Hold, "hold"},
}};

// The sound of a moment, from a table built on first use and never changed.
const SoundProfile::Tick &momentTick(Moment moment);
