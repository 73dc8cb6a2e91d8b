// Moments in virtual time: the double-click sound on the second press only, which presses get moments at
// all, the hold sound after 0.45 s and what cancels it, the drag sound's start distance, one driving
// button, speed smoothing and rest, and the fade on the right release. The engine is the recorded calls.
#include "input/Moments.h"
#include "model/Runtime.h"
#include "model/Settings.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Maps a button to its bit in the mask the fixture hands out through buttonsDown, with Other using
// 4 as its own bit. The trailing return only satisfies compilers that do not treat the switch as
// covering every case.
unsigned bit(Button button)
{
    switch (button) {
    case Button::Left:
        return Moments::LeftDown;
    case Button::Right:
        return Moments::RightDown;
    case Button::Other:
        return 4;
    }
    return 0;
}

// Each callback appends a readable word to calls ("double", "start pencil", "end"), so tests
// compare whole sequences, while drag speeds go to their own list. down mirrors the buttons the
// test holds, and ownWindow stands for one of the program's windows at 500..700 on both axes.
class MomentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.setDragStyle(DragStyle::Pencil);
        moments.onPlayMoment = [this](Moment m) { calls.push_back(caseName(kMomentNames, m).toStdString()); };
        moments.onStartDrag
            = [this](DragStyle s) { calls.push_back("start " + caseName(kDragStyleNames, s).toStdString()); };
        moments.onUpdateDrag = [this](double speed) { speeds.push_back(speed); };
        moments.onEndDrag = [this] { calls.push_back("end"); };
        moments.buttonsDown = [this] { return down; };
        moments.isOverOwnWindow = [this](QPointF at) { return ownWindow.contains(at); };
    }
    // The microphone provider is held statically by Runtime, so it is cleared after every test to
    // keep one test's call state out of the next.
    void TearDown() override { Runtime::setMicrophoneInUseProvider({}); }

    void press(Button button, QPointF at = kOrigin, int clickCount = 1, bool heard = true)
    {
        down |= bit(button);
        moments.pressed(button, at, clickCount, heard);
    }
    // The mask is cleared before cancel runs, so buttonsDown already reports the button up while
    // Moments ends its moments.
    void release(Button button)
    {
        down &= ~bit(button);
        moments.cancel(button);
    }
    // Advances virtual time first, then reports the pointer dx points right of kOrigin, where
    // press puts it by default; dx is therefore the whole distance moved.
    void dragBy(Button button, double dx, double after = 0.01)
    {
        scheduler.advance(after);
        moments.dragged(button, kOrigin + QPointF(dx, 0));
    }

    static constexpr QPointF kOrigin {100, 100};
    TempDefaults temp;
    Settings settings {temp.defaults()};
    VirtualScheduler scheduler;
    Moments moments {scheduler};
    std::vector<std::string> calls;
    std::vector<double> speeds;
    unsigned down = 0;
    QRectF ownWindow {500, 500, 200, 200};
};

} // namespace

TEST_F(MomentsTest, DoubleSoundOnlyOnTheSecondPress)
{
    // Click counts 1, 2 and 3: only the press counted as 2 plays "double", so the third press of a
    // triple click adds nothing.
    for (int clickCount : {1, 2, 3}) {
        press(Button::Left, kOrigin, clickCount);
        release(Button::Left);
    }
    EXPECT_EQ(calls, std::vector<std::string> {"double"});

    settings.setDoubleClickSound(false);
    calls.clear();
    // With the double-click sound switched off, the same second press plays nothing at all.
    press(Button::Right, kOrigin, 2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MomentsTest, OnlyPressesThatSoundedGetMoments)
{
    struct Case
    {
        const char *what;
        bool heard, enabled, callQuiets;
        QPointF at;
        bool moments;
    };
    const QPointF inside {600, 600};
    // A press the tap did not hear still gets moments inside ownWindow, because that path sounded
    // it. There, both the master switch being off and a call in progress take the moments away.
    const Case cases[] = {
        {"heard", true, true, false, kOrigin, true},
        {"not heard, elsewhere", false, true, false, kOrigin, false},
        {"not heard, over our window: the own-window path sounded it", false, true, false, inside, true},
        {"over our window with the master switch off", false, false, false, inside, false},
        {"over our window during a call", false, true, true, inside, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settings.setEnabled(c.enabled);
        Runtime::setMicrophoneInUseProvider([&] { return c.callQuiets; });
        calls.clear();
        press(Button::Left, c.at, 2, c.heard);
        EXPECT_EQ(moments.isTracking(Button::Left), c.moments);
        EXPECT_EQ(calls, c.moments ? std::vector<std::string> {"double"} : std::vector<std::string> {});
        release(Button::Left);
    }
}

TEST_F(MomentsTest, HoldSoundsOnceAfterHalfASecondUnlessMoved)
{
    struct Case
    {
        double moved;
        size_t holds;
    };
    settings.setDragStyle(DragStyle::Off);
    // A move of 5 points still lets the hold sound play, while 6 cancels it. 0.1 + 0.34 = 0.44 s
    // is still before the 0.45 s hold, and the extra 2 s shows it plays only once.
    for (const Case &c : {Case {0, 1}, Case {5, 1}, Case {6, 0}, Case {20, 0}}) {
        SCOPED_TRACE(c.moved);
        calls.clear();
        press(Button::Right);
        dragBy(Button::Right, c.moved, 0.1);
        scheduler.advance(0.34);
        EXPECT_TRUE(calls.empty()) << "before 0.45 s";
        scheduler.advance(2);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "hold"), long(c.holds));
        release(Button::Right);
    }
}

TEST_F(MomentsTest, HoldCheckEndsAPressWhoseReleaseWasMissed)
{
    press(Button::Other);
    down = 0; // released, but the release never arrived
    // The hold check at 0.45 s finds no bit in the mask, so it ends the tracking and plays
    // nothing.
    scheduler.advance(0.5);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(moments.isTracking(Button::Other));

    settings.setHoldSound(false);
    press(Button::Left);
    scheduler.advance(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MomentsTest, DragSoundStartsAtFourPoints)
{
    // 3 points stay a click; 4 start the pencil sound and name the dragging button.
    for (const auto &[distance, starts] : {std::pair {3.0, false}, std::pair {4.0, true}}) {
        SCOPED_TRACE(distance);
        calls.clear();
        press(Button::Left);
        dragBy(Button::Left, distance);
        EXPECT_EQ(calls, starts ? std::vector<std::string> {"start pencil"} : std::vector<std::string> {});
        EXPECT_EQ(moments.dragButton().has_value(), starts);
        release(Button::Left);
    }

    // With the drag style Off, even a 50-point drag starts nothing.
    settings.setDragStyle(DragStyle::Off);
    calls.clear();
    press(Button::Left);
    dragBy(Button::Left, 50);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MomentsTest, OneButtonDrivesTheDragSoundAndOnlyItsReleaseFadesIt)
{
    press(Button::Left);
    dragBy(Button::Left, 10);
    press(Button::Right);
    dragBy(Button::Right, 10);
    // Left started dragging first, so the right button's move does not take over and its release
    // ends nothing.
    EXPECT_EQ(moments.dragButton(), Button::Left);
    release(Button::Right);
    EXPECT_EQ(calls, std::vector<std::string> {"start pencil"});
    release(Button::Left);
    EXPECT_EQ(calls, (std::vector<std::string> {"start pencil", "end"}));
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "hold checks and the idle timer are gone";

    // A new press of the dragging button ends the earlier drag too.
    calls.clear();
    press(Button::Other);
    dragBy(Button::Other, 10);
    press(Button::Other);
    EXPECT_EQ(calls, (std::vector<std::string> {"start pencil", "end"}));
}

TEST_F(MomentsTest, SpeedIsSmoothedAndRestsWhenThePointerStops)
{
    settings.setHoldSound(false);
    press(Button::Left);
    dragBy(Button::Left, 10, 0.01); // 1000 pt/s, 30 % of it taken
    dragBy(Button::Left, 11, 0); // same instant: a step of 1 ms, so 1000 pt/s again
    ASSERT_EQ(speeds.size(), 2u);
    // The smoothing starts from 0 and takes 30 % of each new speed: 0 + 0.3 × 1000 = 300, then 300
    // + 0.3 × (1000 − 300) = 510.
    EXPECT_NEAR(speeds[0], 300, 1e-6);
    EXPECT_NEAR(speeds[1], 510, 1e-6);

    scheduler.advance(0.07); // two idle ticks, the pointer still fresh
    EXPECT_EQ(speeds.size(), 2u);
    scheduler.advance(0.04); // the tick at 0.1 s finds it resting
    ASSERT_EQ(speeds.size(), 3u);
    EXPECT_EQ(speeds[2], 0);
    scheduler.advance(1);
    EXPECT_EQ(speeds.size(), 3u) << "rest is reported once";

    down = 0; // released without a release event: the idle timer notices
    scheduler.advance(0.05);
    EXPECT_EQ(calls, (std::vector<std::string> {"start pencil", "end"}));
    EXPECT_FALSE(moments.dragButton().has_value());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}
