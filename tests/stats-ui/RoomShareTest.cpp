// How texts on one line share a width too narrow for all of them, as a table: each keeps what it wants when it
// can, the wider ones split what is left evenly, in the texts' own order.
#include "stats-ui/RoomShare.h"

#include <gtest/gtest.h>

TEST(RoomShare, NarrowTextsKeepTheirWidthAndWideOnesShareTheRest)
{
    const struct
    {
        const char *what;
        QList<qreal> wanted;
        qreal room;
        QList<qreal> widths;
    } cases[] = {
        {"all fit", {10, 20}, 100, {10, 20}},
        {"all fit exactly", {40, 60}, 100, {40, 60}},
        {"the narrow one keeps its width", {10, 200, 300}, 150, {10, 70, 70}},
        {"in the texts' order", {300, 10}, 100, {90, 10}},
        {"the second narrowest takes less than its share", {10, 50, 300}, 150, {10, 50, 90}},
        {"all too wide", {200, 300}, 100, {50, 50}},
        {"no room", {10, 20}, -5, {0, 0}},
        {"nothing to place", {}, 100, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RoomShare::split(c.wanted, c.room), c.widths);
    }
}
