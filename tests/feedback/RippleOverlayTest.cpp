// The ripple overlay with stand-in screens (offscreen windows): target lookup with its 1-point margin and
// screens left of and above the primary one, panels made and removed with the switch and rebuilt when the
// screens change, the quiet-during-calls rule, reduced motion read at every press, and releases outside
// every panel.
#include "feedback/RippleOverlay.h"

#include "RippleStage.h"
#include "model/Runtime.h"
#include "model/Settings.h"
#include "motion/OverlayWindow.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

namespace {

// The primary screen, and a second one above and to the left of it.
const QList<QRectF> kScreens {QRectF(0, 0, 1920, 1080), QRectF(-1280, -1024, 1280, 1024)};

// Members are initialised in declaration order, so the animator is built after the scheduler and
// timer it uses, and the overlay last, after the animator and the screen list it reads.
struct OverlayStage
{
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator {scheduler.clock(), timer};
    QList<QRectF> screens = kScreens;
    RippleOverlay overlay {scheduler, animator};

    OverlayStage()
    {
        // The overlay asks this lambda for screen frames, so a test changes the screens just by
        // assigning `screens`; the lambda captures `this`, so it reads this stage's member.
        overlay.screenFrames = [this] { return screens; };
    }

    // Valid only while panel `i` exists, that is with the overlay enabled and `i` below
    // panelCount().
    Layer *panelLayer(std::size_t i) { return &overlay.panel(i)->rootLayer(); }
    const RippleRenderer &renderer() { return overlay.renderer(); }
};

} // namespace

TEST(RippleOverlay, FindsThePanelUnderALocation)
{
    OverlayStage stage;
    stage.overlay.setEnabled(true);
    ASSERT_EQ(stage.overlay.panelCount(), 2u);
    struct Case
    {
        const char *name;
        QPointF location;
        int panel; // -1: none
        QPointF local;
    };
    // Local points are relative to the panel's screen: (-100, -100) on the screen at (-1280,
    // -1024) becomes (1180, 924). On the primary screen, whose origin is (0, 0), local equals
    // global. (1921, 1081) lies one point past the right and bottom edges and still hits panel 0;
    // 1921.5 lies beyond that margin.
    const Case cases[] = {
        {"inside the primary screen", {300, 200}, 0, {300, 200}},
        {"on its outer edge", {1920, 500}, 0, {1920, 500}},
        {"one point outside", {1921, 1081}, 0, {1921, 1081}},
        {"further outside", {1921.5, 500}, -1, {}},
        {"on the screen above and left", {-100, -100}, 1, {1180, 924}},
        {"its top left corner", {-1280, -1024}, 1, {0, 0}},
        {"in the gap right of the upper screen", {500, -500}, -1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = stage.overlay.target(c.location);
        ASSERT_EQ(target.has_value(), c.panel >= 0);
        if (!target)
            continue;
        EXPECT_EQ(target->layer, stage.panelLayer(std::size_t(c.panel)));
        EXPECT_EQ(target->point, c.local);
    }
    // No screensChanged() call follows, yet the lookup finds nothing, so target() reads the
    // current frames on each call.
    stage.screens.clear();
    EXPECT_FALSE(stage.overlay.target({300, 200}).has_value());
}

TEST(RippleOverlay, PanelsExistOnlyWhileEnabled)
{
    OverlayStage stage;
    EXPECT_EQ(stage.overlay.panelCount(), 0u);
    // With the overlay off, a press starts no ripple.
    stage.overlay.press({300, 200}, Button::Left);
    EXPECT_TRUE(stage.renderer().activeUnits().empty());

    stage.overlay.setEnabled(true);
    ASSERT_EQ(stage.overlay.panelCount(), 2u);
    const OverlayWindow *primary = stage.overlay.panel(0);
    EXPECT_EQ(primary->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(stage.overlay.panel(1)->geometry(), QRect(-1280, -1024, 1280, 1024));
    EXPECT_TRUE(primary->isVisible());
    EXPECT_TRUE(primary->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(primary->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(primary->windowFlags() & Qt::WindowStaysOnTopHint);

    // Enabling again keeps the existing panel objects instead of rebuilding them.
    stage.overlay.setEnabled(true); // already on: the same panels
    EXPECT_EQ(stage.overlay.panel(0), primary);

    // Switching off while a ripple is held removes it at once.
    stage.overlay.press({300, 200}, Button::Left);
    // The held ripple is the one sublayer of the primary panel's root layer.
    EXPECT_EQ(stage.panelLayer(0)->sublayers().size(), 1u);
    stage.overlay.setEnabled(false);
    EXPECT_EQ(stage.overlay.panelCount(), 0u);
    EXPECT_TRUE(stage.renderer().activeUnits().empty());
    EXPECT_EQ(stage.renderer().heldUnit(Button::Left), nullptr);
}

TEST(RippleOverlay, ScreenChangesRebuildPanelsOnlyWhileEnabled)
{
    OverlayStage stage;
    stage.screens = {QRectF(0, 0, 1920, 1080)};
    // While disabled, a screen change builds no panels.
    stage.overlay.screensChanged();
    EXPECT_EQ(stage.overlay.panelCount(), 0u);

    stage.overlay.setEnabled(true);
    stage.overlay.press({300, 200}, Button::Right);
    ASSERT_EQ(stage.renderer().activeUnits().size(), 1u);
    stage.screens = kScreens;
    stage.overlay.screensChanged();
    EXPECT_EQ(stage.overlay.panelCount(), 2u);
    // Rebuilding the panels recycles the running right-button ripple, so none stays active.
    EXPECT_TRUE(stage.renderer().activeUnits().empty()); // running ripples are cut off
    stage.overlay.press({-10, -10}, Button::Right);
    // After the rebuild, (-10, -10) falls on the second screen, so the new ripple lands in panel
    // 1.
    EXPECT_EQ(stage.panelLayer(1)->sublayers().size(), 1u);
}

TEST(RippleOverlay, NoRipplesWhileACallQuietsThemIfAsked)
{
    TempDefaults defaults;
    Settings settings(defaults.defaults()); // the live settings; quiet during calls is on by default
    bool microphoneInUse = true;
    Runtime::setMicrophoneInUseProvider([&microphoneInUse] { return microphoneInUse; });

    OverlayStage stage;
    stage.overlay.setEnabled(true);
    struct Case
    {
        const char *name;
        bool quietRipples;
        bool micInUse;
        bool drawn;
    };
    const Case cases[] = {
        {"call, ripples quiet during calls", true, true, false},
        {"call, ripples not quieted", false, true, true},
        {"no call", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings.setQuietRipplesDuringCalls(c.quietRipples);
        microphoneInUse = c.micInUse;
        stage.overlay.press({300, 200}, Button::Left);
        EXPECT_EQ(stage.renderer().heldUnit(Button::Left) != nullptr, c.drawn);
        stage.overlay.release({300, 200}, Button::Left);
        // Releasing and advancing one second lets this case's ripple finish, so the next case
        // starts with no held unit.
        stage.scheduler.advance(1);
    }
    // Clears the provider so no later test reads the dead local.
    Runtime::setMicrophoneInUseProvider({});
}

TEST(RippleOverlay, ReadsReducedMotionAtEveryPress)
{
    OverlayStage stage;
    bool reduce = false;
    // The hook is read at every press, so flipping `reduce` between presses changes only the later
    // ripple.
    stage.overlay.reduceMotion = [&reduce] { return reduce; };
    stage.overlay.setEnabled(true);
    stage.overlay.press({300, 200}, Button::Left);
    EXPECT_NE(stage.renderer().heldUnit(Button::Left), nullptr);
    reduce = true;
    stage.overlay.press({300, 200}, Button::Right);
    EXPECT_EQ(stage.renderer().heldUnit(Button::Right), nullptr); // the still, fading ring is never held
    // The held left ripple and the still right ring are both active.
    EXPECT_EQ(stage.renderer().activeUnits().size(), 2u);
}

TEST(RippleOverlay, ReleaseOutsideEveryPanelEndsTheHoldWithoutEcho)
{
    OverlayStage stage;
    stage.overlay.setEnabled(true);
    stage.overlay.press({300, 200}, Button::Other);
    const RippleUnit *unit = stage.renderer().heldUnit(Button::Other);
    ASSERT_NE(unit, nullptr);
    // (500, -500) lies in the gap right of the upper screen, so the release has no target: the
    // hold ends and no echo starts.
    stage.overlay.release({500, -500}, Button::Other);
    EXPECT_EQ(stage.renderer().heldUnit(Button::Other), nullptr);
    EXPECT_EQ(unit->echoGroup.animation(QStringLiteral("opacity")), nullptr);

    // Over the other screen's panel: ended, still without echo.
    stage.overlay.press({300, 200}, Button::Other);
    unit = stage.renderer().heldUnit(Button::Other);
    // The release lands on the other screen's panel, not the press's layer, so again no echo.
    stage.overlay.release({-10, -10}, Button::Other);
    EXPECT_EQ(unit->echoGroup.animation(QStringLiteral("opacity")), nullptr);

    // A press outside every panel draws nothing.
    stage.overlay.press({500, -500}, Button::Left);
    // With no panel under the press, no unit is held.
    EXPECT_EQ(stage.renderer().heldUnit(Button::Left), nullptr);
}
