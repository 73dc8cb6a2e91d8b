// Click counts: the same button, quick enough and near enough, counts up; anything else starts at 1.
// Includes the wrap of the server's millisecond clock.
#include "input/ClickCounter.h"

#include <gtest/gtest.h>

namespace {

struct Press {
    int button;
    QPointF at;
    quint32 time;
    int expected;
};

struct Sequence {
    const char *name;
    std::vector<Press> presses;
};

} // namespace

// With a 400 ms interval and a 5 px distance, the traces fix both bounds. A press 400 ms later
// starts over, but 399 ms counts; 6 px away starts over, but 5 px counts. After the wrap from
// 0xFFFFFF00 to 0x10, the press is 272 ms later and counts. A press at 4990 after one at 5000
// starts over.
TEST(ClickCounter, CountsQuickPressesOfOneButtonInOnePlace)
{
    constexpr int interval = 400;
    constexpr double distance = 5;
    const Sequence sequences[] = {
        {"triple click", {{0, {100, 100}, 1000, 1}, {0, {101, 100}, 1200, 2}, {0, {100, 102}, 1500, 3}}},
        {"too slow", {{0, {100, 100}, 1000, 1}, {0, {100, 100}, 1400, 1}, {0, {100, 100}, 1799, 2}}},
        {"too far", {{0, {100, 100}, 1000, 1}, {0, {106, 100}, 1100, 1}, {0, {106, 95}, 1200, 2}}},
        {"other button between", {{0, {10, 10}, 1000, 1}, {1, {10, 10}, 1100, 1}, {0, {10, 10}, 1200, 1}}},
        {"right and middle count too", {{1, {5, 5}, 0, 1}, {1, {5, 5}, 100, 2}, {2, {5, 5}, 150, 1}, {2, {5, 5}, 200, 2}}},
        {"server clock wraps", {{3, {0, 0}, 0xFFFFFF00u, 1}, {3, {0, 0}, 0x00000010u, 2}}},
        {"time going backwards is not quick", {{0, {0, 0}, 5000, 1}, {0, {0, 0}, 4990, 1}}},
    };
    for (const Sequence &sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Each sequence gets a fresh counter, so no count carries over from the one before.
        ClickCounter counter;
        for (const Press &p : sequence.presses)
            EXPECT_EQ(counter.press(p.button, p.at, p.time, interval, distance), p.expected);
    }
}

TEST(ClickCounter, ResetStartsOver)
{
    ClickCounter counter;
    EXPECT_EQ(counter.press(0, {0, 0}, 100, 400, 5), 1);
    // After reset, a press 50 ms later at the same spot counts 1 again.
    counter.reset();
    EXPECT_EQ(counter.press(0, {0, 0}, 150, 400, 5), 1);
}
