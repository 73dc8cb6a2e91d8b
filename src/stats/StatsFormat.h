// StatsFormat.h: the short texts that counts are shown as wherever statistics appear (the tray icon's count,
// the menu's today line, the statistics views). Stateless; main thread only.
#pragma once

#include <QString>

namespace StatsFormat {

// A count in at most four characters: up to 999 the number itself, then thousands with one decimal ("1.2k")
// up to 9,999, whole thousands ("12k") up to 999,999, millions with one decimal ("1.2M") up to 9,999,999,
// then whole millions ("12M"), held at "999M" (no one clicks a billion times a day; only an edited file
// gets there). Digits are cut, never rounded (1999 is "1.9k"); negative counts read as 0.
QString compact(qint64 count);
// The number with the grouping separators of the user's locale; plain digits when the locale gives no text.
QString number(qint64 value);
// How a count of recordings is written: in plain digits (tiles and chart labels) or with `number`.
enum class Digits { Plain, Grouped };
// The count + " recording", with an "s" unless the count is exactly 1: "1 recording", "1,204 recordings".
QString recordings(qint64 count, Digits digits);
// A week's change against the last (0.13 = 13 % more) to the nearest whole percent in plain digits, with its
// arrow: "↑ 13% vs last week", "↓ 50% vs last week"; beyond 9999 % it reads "↑ 9999+% vs last week". Callers
// decide what a change too small to show reads.
QString weekChange(double change);
// A duration in seconds as a short text: "45 s" below a minute, whole minutes ("12 min") below an hour, then
// hours written with `number` and the minutes left over in plain digits ("3 h", "2 h 5 min"). Negative
// durations read as 0.
QString duration(qint64 seconds);

} // namespace StatsFormat
