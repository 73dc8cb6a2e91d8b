// The own-window arbiter: whichever of the tap, the local path and a claim sees a press first plays it,
// exactly once; a tap report alone waits 0.08 s; reports older than 0.25 s count as new presses.
#include "input/OwnWindowClicks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// played records each sound with its time since the fixture was built, so expectations read as
// offsets like 0.08 s. soundsActive follows the active flag, which starts true.
struct Fixture {
    Fixture()
    {
        clicks.playPress = [this](Button b) { played.emplace_back(scheduler.now() - start, b); };
        clicks.soundsActive = [this] { return active; };
    }

    VirtualScheduler scheduler;
    OwnWindowClicks clicks {scheduler, nullptr};
    std::vector<std::pair<double, Button>> played;
    bool active = true;
    double start = scheduler.now();
};

} // namespace

TEST(OwnWindowClicks, TapFirstThenLocalPlaysOnceAtTheLocalPress)
{
    Fixture f;
    f.clicks.tapPress(Button::Left);
    f.scheduler.advance(0.01);
    f.clicks.localPress(Button::Left);
    f.scheduler.advance(1);
    ASSERT_EQ(f.played.size(), 1u);
    // Played at the local press, 0.01 s after the tap report, instead of at the tap's 0.08 s
    // deadline.
    EXPECT_NEAR(f.played[0].first, 0.01, 1e-9);
}

TEST(OwnWindowClicks, LocalFirstSwallowsTheTapReport)
{
    Fixture f;
    f.clicks.localPress(Button::Right);
    f.scheduler.advance(0.02);
    f.clicks.tapPress(Button::Right);
    f.scheduler.advance(1);
    ASSERT_EQ(f.played.size(), 1u);
    EXPECT_EQ(f.played[0].second, Button::Right);
    // The local press played at 0. The tap report 0.02 s later falls inside 0.25 s, so it is taken
    // as the same press.
    EXPECT_NEAR(f.played[0].first, 0, 1e-9);
}

TEST(OwnWindowClicks, TapOnlySoundsAfterTheDelay)
{
    Fixture f;
    f.clicks.tapPress(Button::Other);
    // At 0.079 s the 0.08 s wait has not run out; at 0.089 s it has.
    f.scheduler.advance(0.079);
    EXPECT_TRUE(f.played.empty());
    f.scheduler.advance(0.01);
    ASSERT_EQ(f.played.size(), 1u);
    EXPECT_NEAR(f.played[0].first, 0.08, 1e-9);
}

TEST(OwnWindowClicks, ClaimPlaysOnceWhateverComesAfter)
{
    Fixture f;
    f.clicks.claim(Button::Left);
    f.scheduler.advance(0.01);
    f.clicks.tapPress(Button::Left);
    f.scheduler.advance(0.01);
    f.clicks.localPress(Button::Left);
    f.scheduler.advance(1);
    EXPECT_EQ(f.played.size(), 1u);

    Fixture g; // the tap came first: the claim cancels its wait
    g.clicks.tapPress(Button::Left);
    g.scheduler.advance(0.02);
    g.clicks.claim(Button::Left);
    g.clicks.localPress(Button::Left);
    g.scheduler.advance(1);
    // The claim, 0.02 s after the tap report, plays the press itself, so neither the tap's wait
    // nor the local press adds a second sound.
    EXPECT_EQ(g.played.size(), 1u);
}

TEST(OwnWindowClicks, LateTapReportIsANewPress)
{
    Fixture f;
    f.clicks.localPress(Button::Left);
    f.scheduler.advance(0.3);
    f.clicks.tapPress(Button::Left);
    f.scheduler.advance(1);
    ASSERT_EQ(f.played.size(), 2u);
    // 0.3 s after the local press is past the 0.25 s window, so the tap report counts as new and
    // waits its own 0.08 s: 0.3 + 0.08 = 0.38.
    EXPECT_NEAR(f.played[1].first, 0.38, 1e-9);
}

TEST(OwnWindowClicks, LocalPressOnlySoundsWhileSoundsAreActive)
{
    Fixture f;
    f.active = false;
    // While sounds are inactive a local press plays nothing, and the next press after they come
    // back plays normally.
    f.clicks.localPress(Button::Left);
    EXPECT_TRUE(f.played.empty());
    f.active = true;
    f.clicks.localPress(Button::Left);
    EXPECT_EQ(f.played.size(), 1u);
}
