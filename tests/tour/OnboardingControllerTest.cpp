// The tour controller in virtual time, offscreen: the page list of each way of opening the tour, the heard
// check of try-pad presses, what the try-it page clears, the launch-at-login choice applied on Done and
// seeded from the entry, a close that reports once, and the input-access phases with their page. Real windows and keys are in TourProgramTest.
#include "tour/OnboardingController.h"

#include "TourTestSupport.h"
#include "theme/PrimaryButton.h"
#include "theme/QuietButton.h"
#include "tour/BottomBar.h"
#include "tour/OnboardingView.h"
#include "tour/PermissionIllustration.h"
#include "tour/PermissionStep.h"
#include "tour/StepTitle.h"

#include <QWidget>

using Mode = OnboardingModel::Mode;
using Step = OnboardingModel::Step;

namespace {

class OnboardingControllerTest : public TourFixture
{
protected:
    std::unique_ptr<OnboardingController> make(Mode mode)
    {
        auto tour = std::make_unique<OnboardingController>(
            mode, *appModel, coordinator, [this] { return iconFrame; }, [this] { ++flashes; });
        tour->relaunch = [this] { ++relaunches; };
        return tour;
    }

    std::optional<QRect> iconFrame;
    int flashes = 0;
    int relaunches = 0;
};

} // namespace

TEST_F(OnboardingControllerTest, PageListsFollowTheModeAndTheMissingPermission)
{
    struct Case
    {
        Mode mode;
        bool missing;
        QList<Step> steps;
    };
    const Case cases[] = {
        {Mode::Tour, false, {Step::Welcome, Step::TryIt, Step::Finish}},
        {Mode::Tour, true, {Step::Welcome, Step::Permission, Step::TryIt, Step::Finish}},
        {Mode::PermissionCheck, false, {Step::Permission, Step::TryIt}},
        {Mode::PermissionCheck, true, {Step::Permission, Step::TryIt}},
        {Mode::ResumeTour, false, {Step::TryIt, Step::Finish}},
        {Mode::ResumeTour, true, {Step::Permission, Step::TryIt, Step::Finish}},
        {Mode::Resume, false, {Step::TryIt}},
        {Mode::Resume, true, {Step::Permission, Step::TryIt}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " missing " << c.missing);
        EXPECT_EQ(OnboardingController::steps(c.mode, c.missing), c.steps);
        appModel->setPermissionMissing(c.missing);
        EXPECT_EQ(make(c.mode)->model().steps(), c.steps) << "the controller reads the application's flag";
    }
}

TEST_F(OnboardingControllerTest, TheWindowIsTheFixedTourWindowAndShowsThroughTheCoordinator)
{
    auto tour = make(Mode::Tour);
    QWidget *window = tour->window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Welcome to Zinnet"));
    EXPECT_EQ(window->size(), QSize(560, 440));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->isVisible()) << "made, not shown";
    tour->show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(coordinator.windows(), QList<QWidget *> {window});
}

TEST_F(OnboardingControllerTest, APressIsCheckedAgainstItsOwnCountHalfASecondLater)
{
    auto tour = make(Mode::Resume);
    OnboardingModel &model = tour->model();

    // Not listening: nothing is checked.
    appModel->setPermissionMissing(true);
    model.padPressed(Button::Left);
    advance(1);
    EXPECT_FALSE(model.missedClick());
    appModel->setPermissionMissing(false);
    settings->setEnabled(false);
    model.padPressed(Button::Left);
    advance(1);
    EXPECT_FALSE(model.missedClick());
    settings->setEnabled(true);

    // Heard in time: fine. The middle button counts as the left kind.
    model.padPressed(Button::Other);
    advance(0.2);
    appModel->noteHeard(AppModel::Heard::Left);
    advance(1);
    EXPECT_FALSE(model.missedClick());

    // Not heard: set after 0.5 s, not before.
    model.padPressed(Button::Left);
    advance(0.49);
    EXPECT_FALSE(model.missedClick());
    advance(0.02);
    EXPECT_TRUE(model.missedClick());
}

TEST_F(OnboardingControllerTest, PressesOfTwoButtonsAreCheckedApart)
{
    auto tour = make(Mode::Resume);
    OnboardingModel &model = tour->model();
    // A right press heard, a left press within the same half second not: the left one is missed.
    model.padPressed(Button::Right);
    model.padPressed(Button::Left);
    appModel->noteHeard(AppModel::Heard::Right);
    advance(0.6);
    EXPECT_TRUE(model.missedClick());

    model.setMissedClick(false);
    model.padPressed(Button::Right);
    model.padPressed(Button::Left);
    appModel->noteHeard(AppModel::Heard::Left);
    appModel->noteHeard(AppModel::Heard::Right);
    advance(0.6);
    EXPECT_FALSE(model.missedClick()) << "each kind moved";
}

TEST_F(OnboardingControllerTest, ReachingTryItClearsTheCountsAndTheMissedFlag)
{
    auto tour = make(Mode::Tour);
    tour->show();
    scheduler.runDue();
    appModel->noteHeard(AppModel::Heard::Left);
    appModel->noteHeard(AppModel::Heard::Scroll);
    tour->model().setMissedClick(true);

    tour->model().advance(); // welcome -> tryIt; the page's side effects follow one turn later
    EXPECT_EQ(appModel->count(AppModel::Heard::Left), 1);
    scheduler.runDue();
    EXPECT_EQ(appModel->count(AppModel::Heard::Left), 0);
    EXPECT_EQ(appModel->count(AppModel::Heard::Scroll), 0);
    EXPECT_FALSE(tour->model().missedClick());
}

TEST_F(OnboardingControllerTest, TheFinishPageLooksForTheIconNowAndAgainLater)
{
    auto tour = make(Mode::ResumeTour);
    tour->show();
    tour->model().move(1);
    scheduler.runDue();
    EXPECT_FALSE(tour->model().iconFrame()) << "the tray has not placed its icon yet";
    iconFrame = QRect(1800, 0, 24, 24);
    advance(0.59);
    EXPECT_FALSE(tour->model().iconFrame());
    advance(0.02);
    EXPECT_EQ(tour->model().iconFrame(), iconFrame);
}

TEST_F(OnboardingControllerTest, DoneAppliesTheLaunchChoiceOnlyWithAFinishPageAndOnlyWhenItDiffers)
{
    {
        // The one-page tour of a relaunch: Done closes it and leaves the entry alone.
        auto tour = make(Mode::Resume);
        tour->show();
        ASSERT_TRUE(tour->model().launchAtLogin());
        tour->model().advance();
        EXPECT_FALSE(tour->window()->isVisible());
        EXPECT_FALSE(autostartWritten());
    }
    {
        auto tour = make(Mode::ResumeTour);
        tour->show();
        tour->model().advance();
        tour->model().setLaunchAtLogin(false);
        tour->model().setLaunchAtLogin(true);
        EXPECT_FALSE(autostartWritten()) << "the switch alone writes nothing";
        tour->model().advance();
        EXPECT_TRUE(autostartWritten());
        EXPECT_EQ(launchAtLogin->status(), LaunchAtLogin::Status::Enabled);
    }
    {
        // Completed before: the switch starts from the entry; turning it off removes the entry on Done.
        defaults.defaults().setValue(QStringLiteral("onboardingVersion"), 1);
        auto tour = make(Mode::ResumeTour);
        EXPECT_TRUE(tour->model().launchAtLogin());
        tour->show();
        tour->model().advance();
        tour->model().setLaunchAtLogin(false);
        tour->model().advance();
        EXPECT_FALSE(autostartWritten());
    }
    {
        auto tour = make(Mode::Tour);
        EXPECT_FALSE(tour->model().launchAtLogin()) << "completed before, and no entry";
    }
}

TEST_F(OnboardingControllerTest, ClosingReportsOnceAndSkipCloses)
{
    auto tour = make(Mode::Tour);
    int closes = 0;
    tour->onClose = [&] { ++closes; };
    tour->show();
    tour->model().skip();
    EXPECT_FALSE(tour->window()->isVisible());
    tour->window()->close();
    tour->show();
    tour->window()->close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(autostartWritten()) << "skip applies no launch choice";
}

TEST_F(OnboardingControllerTest, RestartRelaunchesAndShowingAgainEndsTheWait)
{
    auto tour = make(Mode::PermissionCheck);
    tour->model().restart();
    EXPECT_EQ(relaunches, 1);
    tour->model().setPermissionPhase(OnboardingModel::PermissionPhase::Waiting);
    tour->show();
    EXPECT_EQ(tour->model().permissionPhase(), OnboardingModel::PermissionPhase::Explain);
}

// Input access: the polls count consecutive grants (two while waiting need a restart; any other poll resets
// them; nothing moves in needs-restart or granted); a grant on a tour without an input-access page only sets
// the phase; on the page it plays the sound at once and moves to try-it 0.9 s later unless the user left the
// page; from waiting it shows the tour and moves 1.1 s later. "Check Again" only asks the application.
TEST_F(OnboardingControllerTest, InputAccessPhases)
{
    using Phase = OnboardingModel::PermissionPhase;
    appModel->setPermissionMissing(true);
    bool access = false;
    int successes = 0;
    int requests = 0;
    const auto makeChecked = [&](Mode mode) {
        auto tour = make(mode);
        tour->checkAccess = [&access] { return access; };
        tour->playSuccess = [&successes] { ++successes; };
        tour->onPermissionRequested = [&requests] { ++requests; };
        return tour;
    };

    auto tour = makeChecked(Mode::Tour);
    tour->model().setPermissionPhase(Phase::Waiting);
    access = true;
    tour->permissionPoll();
    EXPECT_EQ(tour->model().permissionPhase(), Phase::Waiting);
    access = false;
    tour->permissionPoll();
    EXPECT_EQ(tour->grantedButRefusedPolls(), 0) << "a poll without access resets the count";
    access = true;
    tour->permissionPoll();
    tour->permissionPoll();
    EXPECT_EQ(tour->model().permissionPhase(), Phase::NeedsRestart);
    for (const Phase still : {Phase::NeedsRestart, Phase::Granted}) {
        tour->model().setPermissionPhase(still);
        tour->permissionPoll();
        EXPECT_EQ(tour->model().permissionPhase(), still);
    }

    // "Check Again": nothing to ask the system for; the application tries to listen.
    tour->model().setPermissionPhase(Phase::Explain);
    tour->model().allowPermission();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(tour->model().permissionPhase(), Phase::Explain);

    // Granted while the page shows: the sound at once, try-it 0.9 s later.
    tour->model().go(Step::Permission);
    tour->permissionGranted();
    EXPECT_EQ(tour->model().permissionPhase(), Phase::Granted);
    EXPECT_EQ(successes, 1);
    scheduler.advance(0.89);
    EXPECT_EQ(tour->model().current(), Step::Permission);
    scheduler.advance(0.02);
    EXPECT_EQ(tour->model().current(), Step::TryIt);

    // The user left the page meanwhile: it stays where the user went.
    tour->model().setPermissionPhase(Phase::Explain);
    tour->model().go(Step::Permission);
    tour->permissionGranted();
    tour->model().go(Step::Welcome);
    scheduler.advance(1);
    EXPECT_EQ(tour->model().current(), Step::Welcome);

    // From waiting: the tour comes back and moves on 1.1 s later.
    tour->model().setPermissionPhase(Phase::Waiting);
    tour->model().go(Step::Welcome);
    tour->permissionGranted();
    scheduler.advance(1.09);
    EXPECT_EQ(tour->model().current(), Step::Welcome);
    scheduler.advance(0.02);
    EXPECT_EQ(tour->model().current(), Step::TryIt);

    // A tour without the input-access page: only the phase.
    appModel->setPermissionMissing(false);
    auto plain = makeChecked(Mode::Tour);
    ASSERT_FALSE(plain->model().steps().contains(Step::Permission));
    const Step before = plain->model().current();
    successes = 0;
    plain->permissionGranted();
    scheduler.advance(2);
    EXPECT_EQ(plain->model().permissionPhase(), Phase::Granted);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(plain->model().current(), before);
}

// A session where clicks can't be heard, on the shown tour: the first run takes in the input-access page;
// "Check Again" while access is still missing leaves the page as it was; when listening starts the page says
// so at once (title, check mark, one press sound, no way back, "Continue") and moves on to try-it 0.9 s later.
TEST_F(OnboardingControllerTest, TheInputAccessPageFollowsTheGrantOnTheShownTour)
{
    using Phase = OnboardingModel::PermissionPhase;
    appModel->setPermissionMissing(true);
    auto tour = make(Mode::Tour);
    int successes = 0;
    int requests = 0;
    tour->checkAccess = [] { return false; };
    tour->playSuccess = [&successes] { ++successes; };
    tour->onPermissionRequested = [&requests] { ++requests; };
    OnboardingModel &model = tour->model();
    EXPECT_EQ(model.steps(), (QList<Step> {Step::Welcome, Step::Permission, Step::TryIt, Step::Finish}));
    tour->show();
    BottomBar *bar = tour->view()->bottomBar();
    bar->primaryButton()->click(); // Get Started
    ASSERT_EQ(model.current(), Step::Permission);
    auto *page = qobject_cast<PermissionStep *>(tour->view()->page());
    ASSERT_NE(page, nullptr);
    scheduler.advance(1);
    EXPECT_EQ(page->title()->text(), QStringLiteral("Clicks can't be heard in this session"));
    EXPECT_EQ(bar->primaryButton()->text(), QStringLiteral("Check Again"));

    bar->primaryButton()->click();
    tour->permissionPoll(); // the application's poll that did not get the tap working
    scheduler.advance(2);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(model.permissionPhase(), Phase::Explain);
    EXPECT_EQ(model.current(), Step::Permission);
    EXPECT_EQ(tour->view()->page(), page);
    EXPECT_EQ(page->title()->text(), QStringLiteral("Clicks can't be heard in this session"));
    EXPECT_EQ(page->illustration()->checkProgress(), 0);
    EXPECT_EQ(successes, 0);

    appModel->setPermissionMissing(false);
    tour->permissionGranted();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(page->title()->text(), QStringLiteral("You're all set"));
    EXPECT_TRUE(bar->backButton()->isHidden());
    EXPECT_EQ(bar->primaryButton()->text(), QStringLiteral("Continue"));
    scheduler.advance(0.1);
    const double early = page->illustration()->checkProgress();
    EXPECT_GT(early, 0.3) << "the check springs in";
    EXPECT_LT(early, 1.2);
    scheduler.advance(0.75);
    EXPECT_NEAR(page->illustration()->checkProgress(), 1, 0.05);
    EXPECT_EQ(model.current(), Step::Permission);
    scheduler.advance(0.1);
    EXPECT_EQ(model.current(), Step::TryIt);
    EXPECT_EQ(successes, 1) << "one press sound";
}
