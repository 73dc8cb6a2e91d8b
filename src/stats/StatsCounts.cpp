// StatsCounts.cpp: counter selection and the field-wise sum.
#include "stats/StatsCounts.h"

qint64 &StatsCounts::counter(StatsKind kind)
{
    switch (kind) {
    case StatsKind::Left:
        return left;
    case StatsKind::Right:
        return right;
    case StatsKind::Other:
        return other;
    case StatsKind::Scroll:
        return scroll;
    case StatsKind::Drags:
        return drags;
    case StatsKind::Doubles:
        return doubles;
    case StatsKind::DragMillis:
        // DragMillis breaks out of the switch, and any value outside the listed kinds also ends up
        // at the dragMillis return below.
        break;
    }
    return dragMillis;
}

StatsCounts operator+(const StatsCounts &a, const StatsCounts &b)
{
    using StatsSum::add;
    // Each field is added on its own with saturation, so one counter at its limit doesn't affect
    // the others.
    return {add(a.left, b.left), add(a.right, b.right), add(a.other, b.other), add(a.scroll, b.scroll),
        add(a.drags, b.drags), add(a.doubles, b.doubles), add(a.dragMillis, b.dragMillis)};
}
