// AudioOutput.h: which output the computer plays through right now (the sound server's default sink),
// how loud it is set and whether it is muted, for the hearing help of the first-run tour.
// Asks the server afresh on each call and keeps nothing. Main thread; waits for the server briefly.
#pragma once

#include <QString>

#include <optional>

namespace AudioOutput {

struct Info
{
    // The output's description as the desktop shows it ("Built-in Audio Analog Stereo"), else its
    // name; "Unknown output" when it has neither.
    QString name;
    // The output's volume, 1 at the server's normal level (0.5 shows as 50 %). It can exceed 1 where
    // the desktop lets the user boost the output. Absent when it cannot be read.
    std::optional<float> volume;
    bool isMuted = false;

    bool operator==(const Info &other) const = default;
};

// How long current() waits for the sound server at most, in seconds.
constexpr double kTimeout = 0.5;

// The default output, or none when there is no sound server, no default sink, or only the server's
// stand-in for "no output" (the dummy sink it makes when there is no device). When the default sink's details
// can't be read, "Unknown output" of unknown volume, not muted.
std::optional<Info> current();

} // namespace AudioOutput
