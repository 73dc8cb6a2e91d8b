// The scroll feel: which notches of a scroll sound at a given density, when a new scroll starts, how the
// notch rate is smoothed and capped, and the speed pitch.
#include "feedback/ScrollFeel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<bool> plays(ScrollFeel &feel, const std::vector<double> &times)
{
    std::vector<bool> out;
    for (const double t : times)
        out.push_back(feel.step(t).play);
    return out;
}

} // namespace

TEST(ScrollFeel, SoundsEveryNthNotchAndRestartsAfterAPause)
{
    ScrollFeel feel;
    feel.every = 2;
    EXPECT_EQ(plays(feel, {10.0, 10.1, 10.2, 10.3, 10.4}), (std::vector<bool> {true, false, true, false, true}));
    EXPECT_EQ(feel.count, 5);
    // A pause longer than 0.25 s starts a new scroll, whose first notch sounds.
    EXPECT_EQ(plays(feel, {10.66, 10.76, 10.86}), (std::vector<bool> {true, false, true}));
    EXPECT_EQ(feel.count, 3);
    // A gap of exactly 0.25 s still belongs to the scroll.
    EXPECT_EQ(plays(feel, {11.11}), (std::vector<bool> {false}));
}

TEST(ScrollFeel, DensityBelowOneSoundsEveryNotch)
{
    ScrollFeel feel;
    feel.every = 0;
    EXPECT_EQ(plays(feel, {1.0, 1.05, 1.1}), (std::vector<bool> {true, true, true}));
}

TEST(ScrollFeel, RateIsSmoothedAndCapped)
{
    ScrollFeel feel;
    feel.step(5);
    EXPECT_EQ(feel.rate, 0);
    feel.step(5.001); // counts as 0.004 s
    EXPECT_DOUBLE_EQ(feel.rate, 250);
    feel.step(5.101); // 10 per second, smoothed
    EXPECT_DOUBLE_EQ(feel.rate, 250 + (10 - 250) * 0.35);
    EXPECT_EQ(feel.last, 5.101);
}

TEST(ScrollFeel, SpeedPitchRisesAboveEightNotchesPerSecond)
{
    const struct {
        double perSecond;
        bool speedPitch;
        double pitch;
    } cases[] = {{20, true, 1 + 0.12 * 12 / 32}, {8, true, 1}, {4, true, 1}, {100, true, 1.12}, {20, false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.perSecond);
        ScrollFeel feel;
        feel.speedPitch = c.speedPitch;
        EXPECT_EQ(feel.step(0).pitch, 1); // the first notch of a scroll is never raised
        ScrollFeel::Step s;
        for (int i = 1; i < 60; ++i)
            s = feel.step(i / c.perSecond);
        EXPECT_NEAR(s.pitch, c.pitch, 1e-9);
    }
}
