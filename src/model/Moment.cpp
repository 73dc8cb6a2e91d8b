// Moment.cpp: the moment sounds. The double-click is a 2093 Hz note and, 0.03 s later, a 3136 Hz one; the
// hold is a 523 Hz note gliding up by half over 0.13 s, with a quieter partial gliding by the same ratio.
#include "model/Moment.h"

namespace {

using Filter = SoundProfile::Filter;
using Tick = SoundProfile::Tick;
using Ping = SoundProfile::Ping;

std::array<Tick, kMomentNames.size()> makeTable()
{
    // clang-format off
    return {{
        Tick{.filter = Filter::Highpass, .freq = 5000, .q = 0, .decay = 0.002, .level = 0.037,
             .ping = Ping{.freq = 2093, .decay = 0.05, .glide = 1, .level = 2},
             .partials = {{.freq = 3136, .decay = 0.06, .glide = 1, .level = 1.6, .at = 0.03}}},
        Tick{.filter = Filter::Lowpass, .freq = 800, .q = 0, .decay = 0.004, .level = 0.049,
             .ping = Ping{.freq = 523, .decay = 0.13, .glide = 1.5, .level = 1.6},
             .partials = {{.freq = 1046, .decay = 0.06, .glide = 1.5, .level = 0.3}}},
    }};
    // clang-format on
}

} // namespace

const SoundProfile::Tick &momentTick(Moment moment)
{
    static const auto table = makeTable();
    const auto index = std::size_t(moment);
    return index < table.size() ? table[index] : table.front();
}
