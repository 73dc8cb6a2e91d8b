// Picking a take per play: the first take when fixed or alone, never the same random take twice in a row,
// never take 0 first, every take in use; and making takes of sample lists.
#include "feedback/Takes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

Takes fiveTakes()
{
    std::vector<Synth::Samples> lists;
    for (int i = 0; i < 5; ++i)
        lists.push_back(Synth::Samples(std::size_t(i + 1), 0.1f));
    return Takes::fromSamples(std::move(lists));
}

// Gives the buffers' size when b isn't among them, so a missing buffer shows up as an index no
// take has.
int indexOf(const Takes &takes, const Synth::Buffer &b)
{
    const auto &buffers = takes.buffers();
    return int(std::find(buffers.begin(), buffers.end(), b) - buffers.begin());
}

} // namespace

TEST(Takes, RandomPicksNeverRepeatAndNeverStartWithTheFirst)
{
    // Twenty seeds, so the rules must hold across many random sequences rather than one.
    for (quint32 seed = 1; seed <= 20; ++seed) {
        QRandomGenerator random(seed);
        Takes takes = fiveTakes();
        int previous = indexOf(takes, takes.next(false, random));
        EXPECT_NE(previous, 0);
        std::set<int> seen {previous};
        // Each of 200 picks is compared with the pick before it, and all five indices must turn up
        // by the end.
        for (int i = 0; i < 200; ++i) {
            const int k = indexOf(takes, takes.next(false, random));
            ASSERT_NE(k, previous);
            EXPECT_EQ(takes.last(), k);
            seen.insert(k);
            previous = k;
        }
        EXPECT_EQ(seen.size(), 5u);
    }
}

TEST(Takes, FixedOrSinglePlaysTheFirstTake)
{
    QRandomGenerator random(7);
    Takes takes = fiveTakes();
    // A fixed pick doesn't touch last(), which stays at -1.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(takes.next(true, random), takes.buffers().front());
    EXPECT_EQ(takes.last(), -1);

    // A single take plays its only buffer even when not fixed, and keeps the rate and gain it was
    // given.
    Takes single(std::vector<Synth::Buffer> {Synth::buffer({0.5f})}, 1.12, 0.5);
    EXPECT_EQ(single.next(false, random), single.buffers().front());
    EXPECT_EQ(single.last(), -1);
    EXPECT_EQ(single.rate(), 1.12);
    EXPECT_EQ(single.gain(), 0.5);

    // A default Takes has no buffers, so next() gives nullptr.
    Takes none;
    EXPECT_EQ(none.next(false, random), nullptr);
}

TEST(Takes, EmptySampleListsMakeNoBuffer)
{
    // Empty lists are dropped, so {0.5, 0.5} lands at index 1, and rate and gain default to 1.
    const Takes takes = Takes::fromSamples({{}, {0.25f}, {}, {0.5f, 0.5f}});
    ASSERT_EQ(takes.buffers().size(), 2u);
    EXPECT_EQ(*takes.buffers()[1], (Synth::Samples {0.5f, 0.5f}));
    EXPECT_EQ(takes.rate(), 1);
    EXPECT_EQ(takes.gain(), 1);
}
