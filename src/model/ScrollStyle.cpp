// ScrollStyle.cpp: the scroll styles' names, blurbs and ticks.
#include "model/ScrollStyle.h"

namespace {

using Filter = SoundProfile::Filter;
using Tick = SoundProfile::Tick;

// Rows must follow the enum's case order, since scrollStyleInfo indexes the table by the enum's
// underlying value, so adding or reordering a case means moving its row to match; fields a
// designated initializer leaves out take the defaults of SoundProfile::Tick, and the Silent row
// carries no tick at all.
std::array<ScrollStyleInfo, kScrollStyleNames.size()> makeTable()
{
    // clang-format off
    return {{
        {QStringLiteral("Fine tick"), QStringLiteral("A tiny, precise tick."),
         Tick{.filter = Filter::Highpass, .freq = 4500, .q = 0, .decay = 0.003, .level = 0.21}},
        {QStringLiteral("Ratchet"), QStringLiteral("A metal pawl clicking over teeth."),
         Tick{.filter = Filter::Bandpass, .freq = 3200, .q = 2.5, .decay = 0.004, .level = 0.4,
              .ping = SoundProfile::Ping{.freq = 6100, .decay = 0.008, .glide = 1, .level = 0.08},
              .hits = {{.at = 0.005, .filter = Filter::Bandpass, .freq = 4100, .q = 3, .decay = 0.003, .level = 0.6}}}},
        {QStringLiteral("Wheel detent"), QStringLiteral("The rubbery notch of a scroll wheel."),
         Tick{.filter = Filter::Bandpass, .freq = 2400, .q = 2, .decay = 0.006, .level = 0.34,
              .ping = SoundProfile::Ping{.freq = 1100, .decay = 0.008, .glide = 0.8, .level = 0.3},
              .hits = {{.at = 0.0025, .filter = Filter::Bandpass, .freq = 1400, .q = 2, .decay = 0.004,
                        .level = 0.6}}}},
        {QStringLiteral("Soft tap"), QStringLiteral("Muffled and round. Easy on the ears."),
         Tick{.filter = Filter::Lowpass, .freq = 600, .q = 0, .decay = 0.012, .level = 0.6}},
        {QStringLiteral("Bubble"), QStringLiteral("A tiny rising bloop per notch."),
         Tick{.filter = Filter::Lowpass, .freq = 2000, .q = 0, .decay = 0.002, .level = 0.04,
              .ping = SoundProfile::Ping{.freq = 750, .decay = 0.025, .glide = 2, .level = 2}}},
        {QStringLiteral("Zipper"), QStringLiteral("A short run of teeth, like a zip."),
         Tick{.filter = Filter::Highpass, .freq = 3500, .q = 0, .decay = 0.002, .level = 0.17,
              .rattle = SoundProfile::Rattle{.count = 4, .gap = 0.0028, .freq = 4200, .q = 2, .decay = 0.0025,
                                             .level = 1, .damp = 0.8}}},
        {QStringLiteral("Rotary"), QStringLiteral("An old phone dial, with a metal ring."),
         Tick{.filter = Filter::Bandpass, .freq = 2600, .q = 3, .decay = 0.004, .level = 0.18,
              .ping = SoundProfile::Ping{.freq = 2640, .decay = 0.03, .glide = 1, .level = 0.3},
              .partials = {{.freq = 3950, .decay = 0.02, .glide = 1, .level = 0.15}}}},
        {QStringLiteral("Silent"), QStringLiteral("Clicks only. Scrolling makes no sound."), std::nullopt},
    }};
    // clang-format on
}

} // namespace

const ScrollStyleInfo &scrollStyleInfo(ScrollStyle style)
{
    // A function-local static: built on the first call, initialized once under the language's
    // thread-safe rules, and kept for the life of the process, so the returned reference stays
    // valid.
    static const auto table = makeTable();
    // Converts the scoped enum to its underlying integer, Fine being 0 and Silent 7.
    const auto index = std::size_t(style);
    // An index past the table, as from a value cast in from outside the eight cases, answers the
    // last row, Silent, so no out-of-range read occurs and the caller gets a style that makes no
    // sound.
    return index < table.size() ? table[index] : table.back();
}
