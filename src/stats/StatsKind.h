// StatsKind.h: the kind of one counted event, which selects the counter of StatsCounts it feeds.
#pragma once

enum class StatsKind {
    Left, // one press of the left button
    Right, // one press of the right button
    Other, // one press of any other button
    Scroll, // one scroll notch
    Drags, // one press that turned into a drag
    Doubles, // one double-click, counted beside its press
    DragMillis, // one millisecond of dragging
};

// Only presses are clicks; they alone are tallied per application, sound and clock hour.
constexpr bool isClick(StatsKind kind)
{
    return kind == StatsKind::Left || kind == StatsKind::Right || kind == StatsKind::Other;
}
