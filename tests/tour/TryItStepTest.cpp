// The try-it page offscreen in virtual time: its header and subtitle by status and by what was heard, the
// warning after an unheard press (restart while access works, the permission page otherwise) and the help
// link, the tour pad's glows, grid and message with the tiles' tick and bump, and the hearing help's texts
// for each output. Real clicks heard by the event tap, the sound at the sink and the screenshots are the
// desktop test's.
#include "tour/CheckTile.h"
#include "tour/HearingHelp.h"
#include "tour/OnboardingController.h"
#include "tour/StepBody.h"
#include "tour/StepTitle.h"
#include "tour/TryItStep.h"
#include "tour/TryPad.h"

#include "TourTestSupport.h"
#include "theme/HeardPop.h"
#include "theme/IconTile.h"
#include "theme/LinkButton.h"
#include "theme/PadCanvas.h"
#include "theme/PadSurface.h"
#include "theme/SecondaryButton.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/ThemeSlider.h"

#include <QTest>

using Step = OnboardingModel::Step;
using Heard = AppModel::Heard;

namespace {

// Shared fixture for the try-it tests. hear passes each kind to noteHeard in order, and a kind
// listed twice counts twice.
class TryItTest : public TourFixture
{
protected:
    void hear(std::initializer_list<Heard> kinds)
    {
        for (Heard kind : kinds)
            appModel->noteHeard(kind);
    }
};

} // namespace

TEST_F(TryItTest, HeaderAndSubtitleFollowStatusAndWhatWasHeard)
{
    struct Case
    {
        const char *what;
        bool enabled;
        bool permissionMissing;
        std::vector<Heard> heard;
        const char *title;
        const char *subtitle;
    };
    // Each case sets the switch, the input-access flag and the kinds heard. The title depends only
    // on whether anything was heard: any single kind gives "Sounds good". The subtitle puts status
    // first: switched off beats a heard click, and missing access beats the call to click.
    const Case cases[] = {
        {"off", false, false, {}, "Give it a try", "Zinnet is switched off. Turn it on to hear your clicks."},
        {"no access", true, true, {}, "Give it a try", "Zinnet can't hear clicks yet: it still needs input access."},
        {"nothing yet", true, false, {}, "Give it a try",
            "Click anywhere, here or in any app. Each kind lights up when Zinnet hears it."},
        {"all three", true, false, {Heard::Left, Heard::Right, Heard::Scroll}, "Sounds good",
            "Left click, right click and scroll all work, here and in every other app."},
        {"one scroll notch", true, false, {Heard::Scroll}, "Sounds good",
            "That's it: Zinnet works in every app. Try a right-click and a scroll, or carry on."},
        {"a right click only", true, false, {Heard::Right}, "Sounds good",
            "That's it: Zinnet works in every app. Try a right-click and a scroll, or carry on."},
        {"switched off after a click", false, false, {Heard::Left}, "Sounds good",
            "Zinnet is switched off. Turn it on to hear your clicks."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The model outlives the loop, so each case clears what the one before it heard.
        appModel->clearHeard();
        settings->setEnabled(c.enabled);
        appModel->setPermissionMissing(c.permissionMissing);
        OnboardingModel flow({Step::TryIt});
        // The page is built before the kinds are noted, so title, subtitle and tick must follow
        // the model live.
        TryItStep page(*appModel, flow);
        page.resize(560, 470);
        for (Heard kind : c.heard)
            appModel->noteHeard(kind);
        // A whole virtual second, so a started tick animation has reached its end.
        advance(1);
        EXPECT_EQ(page.title()->text(), QLatin1String(c.title));
        EXPECT_EQ(page.body()->accessibleName(), QLatin1String(c.subtitle));
        EXPECT_NEAR(page.tickProgress(), c.heard.empty() ? 0 : 1, 1e-3) << "the green check";
        // No missed click was set in any case, so no warning shows.
        EXPECT_FALSE(page.warningShown());
    }
}

TEST_F(TryItTest, UnheardPressShowsTheFixAndHearingHidesIt)
{
    OnboardingModel flow({Step::Welcome, Step::TryIt, Step::Finish}, Step::TryIt);
    int restarts = 0;
    // Counts the calls, to show that the restart button goes through the flow's hook.
    flow.restart = [&] { ++restarts; };
    {
        TryItStep page(*appModel, flow);
        // When access works, the warning offers a restart rather than the permission page.
        page.accessWorks = [] { return true; };
        EXPECT_FALSE(page.warningShown());
        EXPECT_TRUE(page.helpLink()->isVisibleTo(&page));
        // The flag is set after the page exists, so the page reacts to the change.
        flow.setMissedClick(true);
        ASSERT_TRUE(page.warningShown());
        EXPECT_EQ(page.warningText()->text(), QStringLiteral("Zinnet didn't hear that click. A restart usually fixes it."));
        EXPECT_EQ(page.warningButton()->text(), QStringLiteral("Restart Zinnet"));
        EXPECT_FALSE(page.helpLink()->isVisibleTo(&page));
        page.warningButton()->click();
        EXPECT_EQ(restarts, 1);
        // Something heard afterwards: the link again, though the flag stays.
        hear({Heard::Left});
        EXPECT_FALSE(page.warningShown());
        EXPECT_TRUE(page.helpLink()->isVisibleTo(&page));
    }

    // Both the heard kinds and the flag are reset before the second page is built. The flag is
    // then set again only after accessWorks returns false, so the warning is built for the
    // no-access case.
    appModel->clearHeard();
    flow.setMissedClick(false);
    TryItStep page(*appModel, flow);
    page.accessWorks = [] { return false; };
    flow.setMissedClick(true);
    EXPECT_EQ(page.warningText()->text(), QStringLiteral("Zinnet didn't hear that click."));
    ASSERT_EQ(page.warningButton()->text(), QStringLiteral("Fix Permission…"));
    // The button adds Permission to the flow ahead of TryIt and moves the flow onto it.
    page.warningButton()->click();
    EXPECT_EQ(flow.steps(), (QList<Step> {Step::Welcome, Step::Permission, Step::TryIt, Step::Finish}))
        << "the permission page goes before the try-it page";
    EXPECT_EQ(flow.current(), Step::Permission);
}

TEST_F(TryItTest, BackFromThePermissionPageStartsAfresh)
{
    // Drives the real controller. A click is heard and then missed, the flow goes to the
    // permission page and back, and a page built afterwards must show neither the heard state nor
    // the warning.
    OnboardingController controller(OnboardingModel::Mode::Tour, *appModel, coordinator, {}, {});
    OnboardingModel &flow = controller.model();
    controller.show();
    flow.go(Step::TryIt);
    advance(0.1);
    hear({Heard::Left});
    flow.setMissedClick(true);
    flow.go(Step::Permission);
    advance(0.1);
    flow.go(Step::TryIt);
    advance(0.1);
    TryItStep page(*appModel, flow);
    EXPECT_EQ(page.title()->text(), QStringLiteral("Give it a try"));
    EXPECT_FALSE(page.warningShown());
    // Closes the controller's window so it does not stay open after the test.
    controller.window()->close();
}

TEST_F(TryItTest, PadKeepsEightGlowsPairsReleasesAndReportsPresses)
{
    OnboardingModel flow({Step::TryIt});
    std::vector<Button> reported;
    TryPad *padSeen = nullptr;
    std::size_t touchesWhenReported = 0;
    // Records each reported button and the pad's touch count at the moment of the report. padSeen
    // is still null while the pad is being built, so any report made then counts 0.
    flow.padPressed = [&](Button b) {
        reported.push_back(b);
        touchesWhenReported = padSeen ? padSeen->canvas()->touches().touches().size() : 0;
    };
    TryPad pad(*appModel, flow);
    padSeen = &pad;
    pad.show();
    EXPECT_EQ(pad.size(), QSize(480, 196));
    EXPECT_EQ(pad.accessibleName(), QStringLiteral("Try-it pad. Click, right-click or scroll."));
    EXPECT_EQ(pad.messageText()->text(), QStringLiteral("Click here"));
    PadSurface *surface = pad.canvas()->surface();

    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(touchesWhenReported, 1u) << "reported after the list was updated";
    EXPECT_EQ(pad.messageText()->text(), QStringLiteral(" ")) << "a blank line while glows show";
    QTest::mousePress(surface, Qt::RightButton, {}, QPoint(80, 40));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(40, 40));
    // Right is still held, so its glow stays. Only the left glow is timed from its release, and
    // 0.449 against 0.451 brackets the 0.45 s.
    advance(0.449);
    EXPECT_EQ(pad.canvas()->touches().touches().size(), 2u);
    advance(0.002);
    ASSERT_EQ(pad.canvas()->touches().touches().size(), 1u) << "the left glow goes 0.45 s after its release";
    EXPECT_EQ(pad.canvas()->touches().touches()[0].button, Button::Right);
    QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(80, 40));
    advance(0.5);
    EXPECT_EQ(pad.messageText()->text(), QStringLiteral("Click here")) << "back once the last glow is gone";

    // Nine presses leave eight glows, so the list is capped at eight.
    for (int i = 0; i < 9; ++i)
        pad.canvas()->press(QPointF(20 + i * 10, 60), Button::Left);
    EXPECT_EQ(pad.canvas()->touches().touches().size(), 8u);
    for (int i = 0; i < 9; ++i)
        pad.canvas()->release(Button::Left);
    advance(0.5);
    EXPECT_TRUE(pad.canvas()->touches().isEmpty());
    // 2 mouse presses plus 9 canvas presses make 11 reports, so presses are reported even past the
    // cap of eight glows.
    EXPECT_EQ(reported.size(), 11u);
    EXPECT_EQ(reported[1], Button::Right);

    // The grid: 0 + 20 → 6, 0 − 20 → −6, 10 + 10 → 6.
    EXPECT_DOUBLE_EQ(PadCanvas::scrolledOffset(0, 20), 6);
    EXPECT_DOUBLE_EQ(PadCanvas::scrolledOffset(0, -20), -6);
    EXPECT_DOUBLE_EQ(PadCanvas::scrolledOffset(10, 10), 6);
    // Switches Reduce Motion on in the shared appearance, so a scroll of 20 that would move the
    // grid by 6 leaves it at 0.
    Appearance::shared().overrideReduceMotion(true);
    pad.canvas()->scroll(20);
    EXPECT_EQ(pad.canvas()->gridOffset(), 0) << "still under Reduce Motion";
}

TEST_F(TryItTest, PadMessageOffersTheFixForItsStatus)
{
    OnboardingModel flow({Step::Welcome, Step::TryIt});
    // Switched off before the pad is built, so it opens on the off message with its button.
    settings->setEnabled(false);
    TryPad pad(*appModel, flow);
    pad.show();
    EXPECT_EQ(pad.messageText()->text(), QStringLiteral("Zinnet is off"));
    ASSERT_TRUE(pad.messageButton()->isVisible());
    EXPECT_EQ(pad.messageButton()->text(), QStringLiteral("Turn On"));
    const QPoint centre = pad.messageButton()->geometry().center();
    // The button sits over the surface, so a click on it reaches the button and not the pad.
    EXPECT_EQ(pad.childAt(centre), pad.messageButton()) << "the button lies above the surface";
    QTest::mouseClick(pad.messageButton(), Qt::LeftButton);
    EXPECT_TRUE(settings->isEnabled()) << "Turn On writes enabled";
    EXPECT_EQ(pad.messageText()->text(), QStringLiteral("Click here"));
    EXPECT_FALSE(pad.messageButton()->isVisible());

    // Changed on the living pad: message and button follow without a rebuild.
    appModel->setPermissionMissing(true);
    EXPECT_EQ(pad.messageText()->text(), QStringLiteral("Zinnet can't hear clicks yet"));
    EXPECT_EQ(pad.messageButton()->text(), QStringLiteral("Fix Permission…"));
    QTest::mouseClick(pad.messageButton(), Qt::LeftButton);
    // The flow had no Permission step, yet the button still moves it there.
    EXPECT_EQ(flow.current(), Step::Permission);
}

TEST_F(TryItTest, TilesTickOnceAndBumpOnEveryCount)
{
    OnboardingModel flow({Step::TryIt});
    TryPad pad(*appModel, flow);
    // Tile 1 is the right-click tile, as its accessible name shows.
    CheckTile *right = pad.tile(1);
    EXPECT_EQ(right->accessibleName(), QStringLiteral("Right click: not yet"));
    EXPECT_EQ(right->face().size(), QSizeF(150, 44));

    appModel->noteHeard(Heard::Right);
    EXPECT_EQ(right->accessibleName(), QStringLiteral("Right click: heard"));
    EXPECT_TRUE(right->state().isHeard());
    // The first count starts a bump to kBumpScale. The times 0.099 and 0.101 bracket its 0.1 s.
    EXPECT_DOUBLE_EQ(right->state().targetScale(), CheckTile::kBumpScale);
    advance(0.099);
    EXPECT_TRUE(right->state().isPopped());
    advance(0.002);
    EXPECT_FALSE(right->state().isPopped()) << "the bump lasts 0.1 s";
    // After a second more, the colour change to the heard look has run its course.
    advance(1);
    EXPECT_NEAR(right->state().heardProgress(), 1, 1e-3) << "recoloured";

    // A second count bumps the tile again, but the colour stays at its end and the other tiles
    // stay untouched.
    appModel->noteHeard(Heard::Right);
    EXPECT_TRUE(right->state().isPopped()) << "1 → 2 only bumps";
    EXPECT_NEAR(right->state().heardProgress(), 1, 1e-3);
    EXPECT_FALSE(pad.tile(0)->state().isHeard());

    Appearance::shared().overrideReduceMotion(true);
    // Under Reduce Motion a newly heard kind is marked heard, yet its scale stays at 1.
    appModel->noteHeard(Heard::Scroll);
    advance(0.05);
    EXPECT_DOUBLE_EQ(pad.tile(2)->state().scale(), 1) << "no bump under Reduce Motion";
    EXPECT_TRUE(pad.tile(2)->state().isHeard());
}

TEST_F(TryItTest, HearingHelpTellsAboutTheOutput)
{
    using Info = AudioOutput::Info;
    struct Case
    {
        const char *what;
        std::optional<Info> output;
        const char *title;
        const char *detail;
    };
    // Muted wins over any volume, even 0.8. With no volume level the detail points to the device's
    // own control. The shown percentage is rounded: 0.096 shows 10% and 0.094 shows 9%, so the
    // low-volume text starts between those two values. 1.5 shows 150%, so nothing is capped at
    // 100%.
    const Case cases[] = {
        {"no output", std::nullopt, "Your computer's sound output", "Check the volume keys or the sound settings."},
        {"muted", Info {QStringLiteral("Desk"), 0.8f, true}, "Your computer plays through Desk",
            "It's muted. Press a volume key or open the sound settings."},
        {"muted at 0", Info {QStringLiteral("Desk"), 0.0f, true}, "Your computer plays through Desk",
            "It's muted. Press a volume key or open the sound settings."},
        {"no volume", Info {QStringLiteral("HDMI"), std::nullopt, false}, "Your computer plays through HDMI",
            "Use that device's own volume control."},
        {"0.096", Info {QStringLiteral("Desk"), 0.096f, false}, "Your computer plays through Desk",
            "Volume 10%. Headphones? Check they're connected."},
        {"0.094", Info {QStringLiteral("Desk"), 0.094f, false}, "Your computer plays through Desk",
            "Volume is at 9%: turn it up with the volume keys."},
        {"0", Info {QStringLiteral("Desk"), 0.0f, false}, "Your computer plays through Desk",
            "Volume is at 0%: turn it up with the volume keys."},
        {"boosted", Info {QStringLiteral("Desk"), 1.5f, false}, "Your computer plays through Desk",
            "Volume 150%. Headphones? Check they're connected."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HearingHelp::outputTitle(c.output), QLatin1String(c.title));
        EXPECT_EQ(HearingHelp::outputDetail(c.output), QString::fromUtf8(c.detail));
    }

    // Built with one snapshot, shown with a fresh one, never followed afterwards.
    std::optional<Info> live = Info {QStringLiteral("Speakers"), 0.5f, false};
    // Built from a muted "Old" snapshot, with a lambda that returns the current output. Showing it
    // reads the lambda once, which replaces both the name and the muted symbol.
    HearingHelp help(*settings, Info {QStringLiteral("Old"), 0.5f, true}, [&] { return live; });
    EXPECT_EQ(help.outputTitleText()->text(), QStringLiteral("Your computer plays through Old"));
    EXPECT_EQ(help.outputTile()->symbol(), QStringLiteral("speaker.slash.fill"));
    help.show();
    EXPECT_EQ(help.outputTitleText()->text(), QStringLiteral("Your computer plays through Speakers"));
    EXPECT_EQ(help.outputTile()->symbol(), QStringLiteral("hifispeaker.fill"));
    live->name = QStringLiteral("Changed");
    // Gives any queued update its chance to run. The title staying "Speakers" shows that the later
    // change to the output is not picked up.
    QCoreApplication::processEvents();
    EXPECT_EQ(help.outputTitleText()->text(), QStringLiteral("Your computer plays through Speakers"));
    EXPECT_EQ(help.width(), HearingHelp::kWidth);

    // The program's own volume and switch.
    for (const auto &[volume, text] : {std::pair {0.006, "1%"}, {0.004, "0%"}, {1.0, "100%"}}) {
        // The program's own volume is rounded to whole percent: 0.006 shows 1% and 0.004 shows 0%.
        // The text follows each write to the settings.
        settings->setVolume(volume);
        EXPECT_EQ(help.volumeText()->text(), QLatin1String(text));
    }
    EXPECT_EQ(help.volumeSlider()->accessibleName(), QStringLiteral("Zinnet volume"));
    EXPECT_EQ(help.enabledText()->text(), QStringLiteral("Zinnet is on"));
    // The switch writes enabled to the settings, and the label follows that change.
    help.enabledSwitch()->click();
    EXPECT_FALSE(settings->isEnabled());
    EXPECT_EQ(help.enabledText()->text(), QStringLiteral("Zinnet is off"));
}
