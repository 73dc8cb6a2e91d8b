// The try-it pad offscreen in virtual time: the touch list (the limit of eight, releases paired with the
// newest press of their button, removal 0.45 s after a release and none for a dropped touch), the grid's
// scroll from real wheel events, the prompt by status and its dimming, the right click that opens no menu,
// which look changes ask for a sample ripple and how the preview plays them, and the heard chips' tick and
// pop. Real clicks, the colours on screen and the chips lit by the event tap are the desktop test's.
#include "feedback/RippleUnit.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "motion/Animator.h"
#include "motion/FrameTimer.h"
#include "settings-ui/ClickPad.h"
#include "settings-ui/HeardChips.h"
#include "settings-ui/PadMessage.h"
#include "settings-ui/RipplePreview.h"
#include "support/TempDefaults.h"
#include "theme/PadCanvas.h"
#include "theme/PadSurface.h"
#include "theme/SecondaryButton.h"
#include "theme/TouchList.h"
#include "theme/TouchSpot.h"
#include "../theme/ThemeTestSupport.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Collects each touch's button in list order, so a test can check both which touches remain and in
// what order.
std::vector<Button> buttonsOf(const TouchList &list)
{
    std::vector<Button> out;
    for (const Touch &t : list.touches())
        out.push_back(t.button);
    return out;
}

} // namespace

// One left press followed by eight right presses makes nine, so the left one is the oldest and is
// pushed out. After that no left touch is left for a release to pair with.
TEST(TouchList, KeepsEightAndPairsReleasesWithTheNewestPress)
{
    TouchList list;
    // Only the id is kept, because the touch itself is gone from the list once the ninth press
    // arrives.
    const std::uint64_t first = list.press({1, 1}, Button::Left).id;
    for (int i = 0; i < 8; ++i)
        list.press({2.0 + i, 2}, Button::Right);
    ASSERT_EQ(list.touches().size(), 8u) << "a ninth press drops the oldest at once";
    EXPECT_EQ(list.find(first), nullptr);
    EXPECT_FALSE(list.remove(first)) << "the dropped touch's later removal finds nothing";
    EXPECT_EQ(list.touches().size(), 8u);
    EXPECT_FALSE(list.release(Button::Left)) << "a release without a matching press changes nothing";

    TouchList held;
    const std::uint64_t left = held.press({10, 10}, Button::Left).id;
    const std::uint64_t right = held.press({20, 20}, Button::Right).id;
    // Releases pair newest first: the first left release takes left2 and the second takes left. A
    // third release finds no unreleased left touch, and the right touch between them is never
    // touched.
    const std::uint64_t left2 = held.press({30, 30}, Button::Left).id;
    EXPECT_EQ(held.release(Button::Left), left2) << "the newest unreleased touch of the button";
    EXPECT_EQ(held.release(Button::Left), left);
    EXPECT_FALSE(held.find(right)->released) << "the held right touch stays";
    EXPECT_FALSE(held.release(Button::Left));
    EXPECT_TRUE(held.remove(left));
    // A release marks a touch but does not remove it. After left is removed, the held right and
    // the released but still present left2 remain, in press order.
    EXPECT_EQ(buttonsOf(held), (std::vector<Button> {Button::Right, Button::Left}));
}

// Each single setting change gives an unequal look. changedButton names the button whose colour
// changed; style, diameter and opacity changes, which belong to no button, report Left.
TEST(RippleLook, ChangedButtonAndEquality)
{
    TempDefaults temp;
    Settings settings(temp.defaults());
    const RippleLook base = RippleLook::of(settings);
    struct Case
    {
        const char *what;
        std::function<void(Settings &)> change;
        Button expected;
    };
    const Case cases[] = {
        {"right colour", [](Settings &s) { s.setRightColor(QStringLiteral("#000000")); }, Button::Right},
        {"other colour", [](Settings &s) { s.setOtherColor(QStringLiteral("#000000")); }, Button::Other},
        {"left colour", [](Settings &s) { s.setLeftColor(QStringLiteral("#000000")); }, Button::Left},
        {"style", [](Settings &s) { s.setRippleStyle(Settings::RippleStyle::Dot); }, Button::Left},
        {"diameter", [](Settings &s) { s.setRippleDiameter(120); }, Button::Left},
        {"opacity", [](Settings &s) { s.setRippleOpacity(0.5); }, Button::Left},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store per case keeps the changes from piling up, so each look differs from base
        // in exactly one setting.
        TempDefaults t;
        Settings changed(t.defaults());
        c.change(changed);
        const RippleLook next = RippleLook::of(changed);
        EXPECT_NE(base, next);
        EXPECT_EQ(base.changedButton(next), c.expected);
    }
    // A new look built from the untouched settings equals base, so equality compares the values
    // the look holds.
    EXPECT_EQ(base, RippleLook::of(settings));
}

namespace {

// Members start in declaration order, and that order is needed. settings reads temp's defaults,
// model takes settings and login, and animator takes the manual timer declared just before it.
class ClickPadTest : public ThemeFixture
{
protected:
    ClickPadTest()
    {
        // An empty frame callback, so frames on this manual timer do nothing beyond what the
        // animator itself does.
        timer.onFrame = [] {};
        // Counts the permission-help requests, so the prompt test can check that the allow button
        // asked exactly once.
        model.showPermissionHelp = [this] { ++helpShown; };
    }

    // Builds a wheel event at local (50, 50) with the given pixel and angle deltas and no scroll
    // phase. sendEvent delivers it before returning, so the grid offset can be read right after
    // the call.
    static void wheel(QWidget *target, QPoint pixel, QPoint angle)
    {
        QWheelEvent event(QPointF(50, 50), target->mapToGlobal(QPointF(50, 50)), pixel, angle, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    ManualFrameTimer timer;
    Animator animator {scheduler.clock(), timer};
    int helpShown = 0;
};

} // namespace

TEST_F(ClickPadTest, GlowsLeaveAfterTheirReleaseAndNotBefore)
{
    ClickPad pad(model, &animator);
    pad.show();
    PadCanvas *canvas = pad.canvas();
    PadSurface *surface = canvas->surface();
    // Presses below use coordinates local to this surface, which starts at the canvas origin.
    ASSERT_EQ(surface->geometry(), QRect(0, 0, 248, 262));

    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mousePress(surface, Qt::RightButton, {}, QPoint(80, 90));
    ASSERT_EQ(canvas->touches().touches().size(), 2u);
    EXPECT_EQ(canvas->touches().touches()[0].point, QPointF(40, 50));
    const std::uint64_t leftId = canvas->touches().touches()[0].id;
    // At 0.2 s, past the 0.12 s fade-in, the held glow is fully shown at its held scale of 0.85.
    advance(0.2);
    EXPECT_NEAR(canvas->spot(leftId)->opacity(), 1, 1e-6) << "faded in within 0.12 s";
    EXPECT_NEAR(canvas->spot(leftId)->scale(), 0.85, 1e-6);

    // The release starts the 0.4 s fade-out and sets removal for 0.45 s after it. Only the left
    // touch is marked released.
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(40, 50));
    EXPECT_TRUE(canvas->touches().touches()[0].released);
    EXPECT_FALSE(canvas->touches().touches()[1].released) << "only the left glow is released";
    advance(0.44);
    EXPECT_EQ(canvas->touches().touches().size(), 2u) << "still there at 0.44 s";
    EXPECT_NEAR(canvas->spot(leftId)->opacity(), 0, 0.01) << "faded out in 0.4 s";
    EXPECT_NEAR(canvas->spot(leftId)->scale(), 1.5, 0.01);
    // 0.44 + 0.02 = 0.46 s, past the 0.45 s removal, so only the right touch is left and the left
    // spot is gone.
    advance(0.02);
    ASSERT_EQ(canvas->touches().touches().size(), 1u) << "gone at 0.45 s";
    EXPECT_EQ(canvas->touches().touches()[0].button, Button::Right);
    EXPECT_EQ(canvas->spot(leftId), nullptr);

    // A quick double click as Qt delivers it: the second press arrives as a double-click event and still counts.
    const auto send = [surface](QEvent::Type type) {
        // The release carries no held buttons, while press and double-click carry the left button,
        // as Qt sends them.
        QMouseEvent event(type, QPointF(100, 100), surface->mapToGlobal(QPointF(100, 100)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &event);
    };
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
             QEvent::MouseButtonRelease})
        send(type);
    // The held right touch plus two left touches, one from the press and one from the double-click
    // event, both released.
    EXPECT_EQ(canvas->touches().touches().size(), 3u) << "press, release, double click, release";
    EXPECT_TRUE(canvas->touches().touches()[1].released);
    EXPECT_TRUE(canvas->touches().touches()[2].released);

    // Eight presses push out the held right touch: its removal and its release change nothing.
    for (int i = 0; i < 8; ++i)
        canvas->press(QPointF(10 + i, 10), Button::Left);
    // 3 + 8 = 11 touches, and the eight newest survive. That drops the held right touch and both
    // released left ones, so releasing Right afterwards pairs with nothing and all eight remaining
    // touches are unreleased.
    EXPECT_EQ(canvas->touches().touches().size(), 8u);
    canvas->release(Button::Right);
    advance(1);
    // A full second passes, but nothing is removed, because removal is only set after a release.
    EXPECT_EQ(canvas->touches().touches().size(), 8u) << "unreleased presses stay";
    // QTest remembers held buttons across tests: let the right one go, or later hover tests see a drag.
    QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(80, 90));
}

// The table shows how a wheel event moves the grid. The pixel delta wins when both are given (+5
// px with 40 angle gives 5), and one 120 notch alone gives 8. ±20 px gives ±6, and 10 then 10 also
// ends at 6. Even a zero delta marks the pad as touched.
TEST_F(ClickPadTest, WheelMovesTheGridUnlessMotionIsReduced)
{
    struct Case
    {
        const char *what;
        qreal start;
        QPoint pixel;
        QPoint angle;
        qreal offset;
    };
    const Case cases[] = {
        {"precise +5", 0, {0, 5}, {0, 40}, 5},
        {"one notch", 0, {}, {0, 120}, 8},
        {"-20 from 0", 0, {0, -20}, {}, -6},
        {"+20 from 0", 0, {0, 20}, {}, 6},
        {"10 + 10", 10, {0, 10}, {}, 6},
        {"delta 0", 0, {}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClickPad pad(model, &animator);
        if (c.start != 0)
            pad.canvas()->scroll(c.start);
        wheel(pad.canvas()->surface(), c.pixel, c.angle);
        EXPECT_DOUBLE_EQ(pad.canvas()->gridOffset(), c.offset);
        EXPECT_TRUE(pad.canvas()->isTouched());
    }
    // With Reduce Motion on, the wheel leaves the grid still. It still counts as a touch, so the
    // prompt dims to kDimmed within 0.3 s.
    Appearance::shared().overrideReduceMotion(true);
    ClickPad still(model, &animator);
    wheel(still.canvas()->surface(), {0, 20}, {});
    EXPECT_EQ(still.canvas()->gridOffset(), 0) << "the grid keeps still";
    EXPECT_TRUE(still.canvas()->isTouched()) << "but the pad counts as tried";
    advance(0.3);
    EXPECT_NEAR(still.message()->opacity(), ClickPad::kDimmed, 1e-6);
}

// settings and model are shared across cases, so each case sets both the enabled flag and the
// permission flag before building its pad. Only the listening case dims after a click; paused and
// no-access stay at full opacity.
TEST_F(ClickPadTest, PromptFollowsTheStatusAndDimsOnlyWhileListening)
{
    struct Case
    {
        const char *what;
        bool enabled;
        bool permissionMissing;
        const char *symbol;
        const char *title;
        const char *subtitle;
        bool button;
        qreal touchedOpacity;
    };
    const Case cases[] = {
        {"listening", true, false, "cursorarrow.click.2", "Try it here", "Click, right-click or scroll", false,
            ClickPad::kDimmed},
        {"off", false, false, "speaker.slash.fill", "Zinnet is paused", "Switch it on to hear your clicks", false, 1},
        {"no access", true, true, "hand.raised.fill", "Zinnet can't hear clicks yet",
            "It needs the input access permission", true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settings.setEnabled(c.enabled);
        model.setPermissionMissing(c.permissionMissing);
        ClickPad pad(model, &animator);
        pad.show();
        EXPECT_EQ(pad.message()->symbol(), QLatin1String(c.symbol));
        EXPECT_EQ(pad.message()->title(), QLatin1String(c.title));
        EXPECT_EQ(pad.message()->subtitle(), QLatin1String(c.subtitle));
        EXPECT_EQ(pad.allowButton()->isVisible(), c.button);
        EXPECT_EQ(pad.message()->opacity(), 1);
        QTest::mouseClick(pad.canvas()->surface(), Qt::LeftButton, {}, QPoint(30, 30));
        // At 0.1 s the dim is partway. By 0.3 s in total it has settled on the case's value.
        advance(0.1);
        if (c.touchedOpacity < 1) {
            EXPECT_GT(pad.message()->opacity(), c.touchedOpacity) << "still dimming at 0.1 s";
            EXPECT_LT(pad.message()->opacity(), 1);
        }
        advance(0.2);
        EXPECT_NEAR(pad.message()->opacity(), c.touchedOpacity, 1e-6);
        if (c.button) {
            const QRect b = pad.allowButton()->geometry();
            EXPECT_TRUE(pad.rect().contains(b));
            // childAt returns the widget on top at the button's centre, so the click reaches the
            // button rather than the surface. The touch count stays at the one made by the earlier
            // click at (30, 30).
            QTest::mouseClick(pad.childAt(b.center()), Qt::LeftButton, {}, b.center() - b.topLeft());
            EXPECT_EQ(helpShown, 1) << "the button lies above the surface and takes its own click";
            EXPECT_EQ(pad.canvas()->touches().touches().size(), 1u) << "a click on the button is no touch";
        }
    }
    // Switched back on after being tried while off: dimmed at once.
    settings.setEnabled(false);
    // After the loop the pad is built while paused, and a press then leaves the prompt at 1.
    // Switching on jumps straight to kDimmed with no time advanced, so there is no fade.
    model.setPermissionMissing(false);
    ClickPad pad(model, &animator);
    pad.canvas()->press({20, 20}, Button::Left);
    advance(0.3);
    EXPECT_EQ(pad.message()->opacity(), 1);
    settings.setEnabled(true);
    EXPECT_NEAR(pad.message()->opacity(), ClickPad::kDimmed, 1e-6);
}

TEST_F(ClickPadTest, LookChangesAskForSamplesWhileRipplesAreOn)
{
    ClickPad pad(model, &animator);
    pad.show();
    // Running the due tasks after showing proves the opening itself schedules no sample and no
    // play.
    scheduler.runDue();
    EXPECT_EQ(pad.sample().count, 0);
    EXPECT_EQ(pad.preview()->played(), 0) << "opening the window plays nothing";
    EXPECT_TRUE(pad.preview()->renderer().activeUnits().empty());

    struct Case
    {
        const char *what;
        std::function<void()> change;
        int count;
        Button button;
    };
    // The cases build on each other. The count rises once per look change while ripples are on.
    // Turning ripples off, or changing the look while off, leaves it at 3, and turning ripples
    // back on counts as a change, with Left as its button.
    const Case cases[] = {
        {"right colour", [&] { settings.setRightColor(QStringLiteral("#112233")); }, 1, Button::Right},
        {"other colour", [&] { settings.setOtherColor(QStringLiteral("#112233")); }, 2, Button::Other},
        {"diameter", [&] { settings.setRippleDiameter(100); }, 3, Button::Left},
        {"ripples off", [&] { settings.setRipplesEnabled(false); }, 3, Button::Left},
        {"a change while off", [&] { settings.setRippleDiameter(60); }, 3, Button::Left},
        {"ripples on", [&] { settings.setRipplesEnabled(true); }, 4, Button::Left},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(pad.sample().count, c.count);
        EXPECT_EQ(pad.sample().button, c.button);
        scheduler.runDue();
        EXPECT_EQ(pad.preview()->played(), c.count) << "one play for however many rises in one turn";
        advance(1);
    }
    // The right colour from the first case is still in the renderer after the later changes.
    EXPECT_EQ(pad.preview()->renderer().color(Button::Right), QColor(0x11, 0x22, 0x33));

    // A preset changes the look and bumps the model's sample in one go: one ripple plays, a left one.
    const int before = pad.sample().count;
    // The preset may raise the count by more than one. played still matches the count after one
    // run of due tasks, and only one unit is added.
    model.applyPreset(Preset::Playful);
    EXPECT_GT(pad.sample().count, before);
    EXPECT_EQ(pad.sample().button, Button::Left);
    // Units are counted before the due tasks run, so the +1 below shows a single ripple for the
    // whole preset.
    const std::size_t units = pad.preview()->renderer().activeUnits().size();
    scheduler.runDue();
    EXPECT_EQ(pad.preview()->played(), pad.sample().count);
    EXPECT_EQ(pad.preview()->renderer().activeUnits().size(), units + 1);
}

TEST_F(ClickPadTest, PreviewPlaysEachSampleOnceWithItsOwnRelease)
{
    RipplePreview preview(scheduler, animator);
    preview.resize(248, 262);
    RippleLook look;
    // An unparsable colour and an empty one both fall back to that button's default. Opacity 1.3
    // is clamped to 1 below, and -0.2 later to 0.
    look.colors = {QStringLiteral("#010203"), QStringLiteral("not a colour"), QString()};
    look.speed = Settings::RippleSpeed::Relaxed;
    look.thickness = Settings::RippleThickness::Bold;
    look.opacity = 1.3;
    preview.show(RippleSample {0, Button::Left}, look);
    scheduler.runDue();
    const RippleRenderer &r = preview.renderer();
    EXPECT_TRUE(r.activeUnits().empty()) << "count 0 never plays";
    // Relaxed speed gives a time scale of 1.4 and Bold gives a thickness of 1.6. These are applied
    // even though count 0 plays nothing.
    EXPECT_DOUBLE_EQ(r.timeScale(), 1.4);
    EXPECT_DOUBLE_EQ(r.thickness(), 1.6);
    EXPECT_DOUBLE_EQ(r.opacity(), 1);
    EXPECT_EQ(r.color(Button::Left), QColor(1, 2, 3));
    EXPECT_EQ(r.color(Button::Right), QColor(RippleRenderer::kRightColor)) << "each button's own fallback";
    EXPECT_EQ(r.color(Button::Other), QColor(RippleRenderer::kOtherColor));
    look.opacity = -0.2;
    preview.configure(look);
    EXPECT_DOUBLE_EQ(r.opacity(), 0);
    look.opacity = 1;

    // Two rises before the preview's turn: one press.
    preview.show(RippleSample {1, Button::Left}, look);
    // Two shows before one run of due tasks make a single unit, and played takes the later count,
    // 2.
    preview.show(RippleSample {2, Button::Left}, look);
    scheduler.runDue();
    EXPECT_EQ(r.activeUnits().size(), 1u);
    EXPECT_EQ(preview.played(), 2);
    advance(2);

    // Two samples 0.06 s apart, each released 0.12 s after its own press.
    const double t0 = scheduler.now();
    preview.show(RippleSample {3, Button::Left}, look);
    scheduler.runDue();
    advance(0.06);
    preview.show(RippleSample {4, Button::Right}, look);
    scheduler.runDue();
    ASSERT_NE(r.heldUnit(Button::Left), nullptr);
    EXPECT_DOUBLE_EQ(r.heldUnit(Button::Left)->pressTime, t0);
    ASSERT_NE(r.heldUnit(Button::Right), nullptr);
    advance(0.0599);
    EXPECT_NE(r.heldUnit(Button::Left), nullptr);
    advance(0.0002);
    EXPECT_EQ(r.heldUnit(Button::Left), nullptr) << "left released at 0.12 s";
    EXPECT_NE(r.heldUnit(Button::Right), nullptr);
    advance(0.06);
    EXPECT_EQ(r.heldUnit(Button::Right), nullptr) << "right released 0.12 s after its own press";
    // The expression gives the elapsed time only if right is released: 0.06 + 0.0599 + 0.0002 +
    // 0.06 = 0.1801.
    EXPECT_NEAR(r.heldUnit(Button::Right) ? 0 : scheduler.now() - t0, 0.1801, 1e-3);

    // Reduce Motion is read at each sample.
    Appearance::shared().overrideReduceMotion(true);
    // The renderer reports Reduce Motion once the next sample is shown.
    preview.show(RippleSample {5, Button::Left}, look);
    scheduler.runDue();
    EXPECT_TRUE(r.reduceMotion());
}

TEST_F(ClickPadTest, ChipsTickAndPop)
{
    HeardChips chips(model);
    chips.resize(chips.sizeHint());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(chips.isHeard(i));
    EXPECT_EQ(chips.accessibleName(), QStringLiteral("Inputs Zinnet has heard"));
    // The chips let mouse events through to the widgets below.
    EXPECT_TRUE(chips.testAttribute(Qt::WA_TransparentForMouseEvents));

    model.noteHeard(AppModel::Heard::Right);
    EXPECT_TRUE(chips.isHeard(1));
    EXPECT_FALSE(chips.isHeard(0));
    EXPECT_DOUBLE_EQ(chips.targetScale(1), HeardChips::kPopScale);
    advance(0.05);
    // A second hear at 0.05 s does not extend the pop. The reset set by the first hear still ends
    // it: 0.085 s is before that reset and 0.095 s is after it.
    model.noteHeard(AppModel::Heard::Right);
    advance(0.035);
    EXPECT_TRUE(chips.isPopped(1)) << "still swollen just before 0.09 s";
    EXPECT_DOUBLE_EQ(chips.targetScale(1), HeardChips::kPopScale);
    advance(0.01);
    EXPECT_FALSE(chips.isPopped(1)) << "the first reset ends the newer pop";
    EXPECT_DOUBLE_EQ(chips.targetScale(1), 1);
    // After a second the scale has eased back to 1 and the heard colour has fully come in.
    advance(1);
    EXPECT_DOUBLE_EQ(chips.scale(1), 1);
    EXPECT_NEAR(chips.heardProgress(1), 1, 1e-3);

    Appearance::shared().overrideReduceMotion(true);
    // Under Reduce Motion the chip is marked heard but never swells; only the colour change runs.
    model.noteHeard(AppModel::Heard::Scroll);
    EXPECT_TRUE(chips.isHeard(2));
    advance(0.03);
    EXPECT_DOUBLE_EQ(chips.scale(2), 1) << "no pop under Reduce Motion";
    advance(1);
    EXPECT_NEAR(chips.heardProgress(2), 1, 1e-3) << "but the colours change";

    // Clearing resets the heard state of a chip that was heard earlier.
    model.clearHeard();
    EXPECT_FALSE(chips.isHeard(1));
}
