// RoomShare.cpp: the shares, handed out from the narrowest text up.
#include "stats-ui/RoomShare.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace RoomShare {

// Indices are sorted by wanted width, stably, and each text in turn gets at most an equal share of
// what is left. With wanted {50, 200, 300} and room 300: the first gets 50, then 250 remains and
// 200 is capped at 125, then 125 remains and 300 gets 125. Negative room counts as 0, and empty
// input gives an empty list.
QList<qreal> split(const QList<qreal> &wanted, qreal room)
{
    std::vector<qsizetype> order(std::size_t(wanted.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&wanted](qsizetype a, qsizetype b) { return wanted[a] < wanted[b]; });
    QList<qreal> widths(wanted.size(), 0);
    qreal left = std::max<qreal>(room, 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const qreal share = left / qreal(order.size() - i);
        widths[order[i]] = std::clamp<qreal>(wanted[order[i]], 0, share);
        left -= widths[order[i]];
    }
    return widths;
}

} // namespace RoomShare
