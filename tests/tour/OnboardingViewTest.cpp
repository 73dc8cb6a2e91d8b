// The tour window's views offscreen in virtual time: the bottom bar per page, phase and last page, the
// window's Return and Escape, the page dots, the staggered rise and the direction of a leaving page.
#include "tour/OnboardingView.h"

#include "TourTestSupport.h"
#include "theme/PrimaryButton.h"
#include "theme/QuietButton.h"
#include "tour/BottomBar.h"
#include "tour/PageDots.h"
#include "tour/Rise.h"

#include <QTest>
#include <QVBoxLayout>

using Step = OnboardingModel::Step;
using Phase = OnboardingModel::PermissionPhase;

namespace {

// Adds nothing to TourFixture; it only gives these tests their own name.
class OnboardingViewTest : public TourFixture
{
};

} // namespace

TEST_F(OnboardingViewTest, TheBarFollowsThePageThePhaseAndTheLastPage)
{
    struct Case
    {
        QList<Step> steps;
        int index;
        Phase phase;
        const char *primary;
        bool skip;
        bool back;
    };
    const QList<Step> full {Step::Welcome, Step::Permission, Step::TryIt, Step::Finish};
    // On the input-access page the label follows the phase, and Granted hides Back. The last page
    // of any list shows Done without Skip, and a one-page list shows neither Skip nor Back.
    const Case cases[] = {
        {full, 0, Phase::Explain, "Get Started", true, false},
        {full, 1, Phase::Explain, "Check Again", true, true},
        {full, 1, Phase::Waiting, "Check Again", true, true},
        {full, 1, Phase::NeedsRestart, "Restart Zinnet", true, true},
        {full, 1, Phase::Granted, "Continue", true, false},
        {full, 2, Phase::Granted, "Continue", true, true},
        {full, 3, Phase::Granted, "Done", false, true},
        {{Step::Permission, Step::TryIt}, 1, Phase::Explain, "Done", false, true},
        {{Step::TryIt}, 0, Phase::Explain, "Done", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.index << " of " << c.steps.size() << ", " << c.primary);
        OnboardingModel model(c.steps);
        model.move(c.index);
        model.setPermissionPhase(c.phase);
        // The bar is made after the model is set up, so this checks the state the bar reads when
        // it is built.
        BottomBar bar(model);
        EXPECT_EQ(bar.primaryButton()->text(), QString::fromLatin1(c.primary));
        EXPECT_EQ(!bar.skipButton()->isHidden(), c.skip);
        EXPECT_EQ(!bar.backButton()->isHidden(), c.back);
        // The height is 72 in every case, the same as the bar's rectangle in the window test at
        // the end.
        EXPECT_EQ(bar.height(), 72);
    }
}

TEST_F(OnboardingViewTest, ButtonsAndKeysCallTheModel)
{
    OnboardingModel model({Step::Welcome, Step::Permission, Step::TryIt});
    int skips = 0, finishes = 0, allows = 0, restarts = 0;
    model.skip = [&] { ++skips; };
    model.finish = [&] { ++finishes; };
    model.allowPermission = [&] { ++allows; };
    model.restart = [&] { ++restarts; };
    // The bar sits in a real, shown and active window so that key clicks sent to the window reach
    // it.
    QWidget window;
    new QVBoxLayout(&window);
    auto *bar = new BottomBar(model, &window);
    window.layout()->addWidget(bar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();

    // Return acts as the primary button; on Welcome that is Get Started, which moves to index 1.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(model.index(), 1) << "Return: Get Started";
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(allows, 1) << "Return on the input-access page checks again";
    model.setPermissionPhase(Phase::NeedsRestart);
    // Enter on the keypad counts like Return; in NeedsRestart the primary button calls restart.
    QTest::keyClick(&window, Qt::Key_Enter);
    EXPECT_EQ(restarts, 1);
    model.setPermissionPhase(Phase::Granted);
    // Granted makes the primary button Continue, which moves to try-it at index 2.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(model.index(), 2);
    bar->backButton()->click();
    EXPECT_EQ(model.index(), 1);
    EXPECT_FALSE(model.movingForward());
    // Escape presses Skip while Skip shows. On the last page Skip is hidden, so Escape does
    // nothing, and Return there is Done, which calls finish.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(skips, 1);
    model.move(2);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(skips, 1) << "no Skip on the last page";
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(bar->skipButton()->toolTip(), QStringLiteral("Close the tour. Everything is in Settings."));
}

TEST_F(OnboardingViewTest, DotsShowTheCurrentPageWideAndReadAsSteps)
{
    PageDots dots;
    dots.set(4, 1);
    EXPECT_EQ(dots.accessibleName(), QStringLiteral("Step 2 of 4"));
    const qreal widths[] = {6, 18, 6, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(dots.dotWidth(i), widths[i]) << i;
    // Worked: the 18 wide dot and three 6 wide dots, plus a further 3 × 6 for the spaces between
    // four dots, give 54 by 6.
    EXPECT_EQ(dots.sizeHint(), QSize(18 + 3 * 6 + 3 * 6, 6));

    dots.set(4, 2);
    EXPECT_EQ(dots.accessibleName(), QStringLiteral("Step 3 of 4"));
    // At 0.05 s the newly current dot is between narrow and wide. After 2 s more it has settled,
    // and the old dot is narrow again.
    advance(0.05);
    EXPECT_GT(dots.dotWidth(2), 6);
    EXPECT_LT(dots.dotWidth(2), 18) << "the change springs";
    advance(2);
    EXPECT_DOUBLE_EQ(dots.dotWidth(2), 18);
    EXPECT_DOUBLE_EQ(dots.dotWidth(1), 6);

    Appearance::shared().overrideReduceMotion(true);
    dots.set(4, 3);
    advance(0.15);
    EXPECT_DOUBLE_EQ(dots.dotWidth(3), 18) << "an ease-out of 0.15 s under Reduce Motion";
}

TEST_F(OnboardingViewTest, ElementsRiseOneAfterAnother)
{
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion);
        Appearance::shared().overrideReduceMotion(reduceMotion);
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        QList<Rise *> rises;
        // Orders 0 to 4 give five elements whose start times the loop below measures.
        for (int order = 0; order < 5; ++order) {
            rises.append(rise(new QWidget, order));
            layout->addWidget(rises.last());
        }
        page.show();
        const double start = scheduler.now();
        for (Rise *r : rises) {
            EXPECT_EQ(r->progress(), 0);
            // Before any time passes, no element has moved. Each sits 12 below its place, or at
            // its place under Reduce Motion.
            EXPECT_EQ(r->offset(), reduceMotion ? 0 : 12);
        }
        // Step in small slices and note when each element starts to move.
        QList<double> started(5, -1);
        // Steps of 5 ms over one second. Each element's first nonzero progress is stored only
        // once, so started holds the time, from start, of the first frame seen moving.
        while (scheduler.now() - start < 1.0) {
            advance(0.005);
            for (int i = 0; i < 5; ++i)
                if (started[i] < 0 && rises[i]->progress() > 0)
                    started[i] = scheduler.now() - start;
        }
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            // Worked: element 3 should start at 0.08 + 0.06 × 3 = 0.26 s and is accepted up to
            // 0.285 s. That margin covers the 1/60 s first frame plus one 5 ms slice. Under Reduce
            // Motion every start is 0.
            const double expected = reduceMotion ? 0.0 : 0.08 + 0.06 * i;
            // The first frame of the motion comes one frame (1/60 s) after its start.
            EXPECT_GE(started[i], expected);
            EXPECT_LE(started[i], expected + 0.025);
            EXPECT_EQ(rises[i]->progress(), 1);
            EXPECT_EQ(rises[i]->offset(), 0);
            EXPECT_EQ(rises[i]->content()->y(), 0);
        }
        // A fresh element with the highest order, in a new window, still finishes within 0.15 s
        // under Reduce Motion, so no delay by order applies there.
        if (reduceMotion) {
            page.hide();
            QWidget again;
            auto *r = rise(new QWidget, 4);
            r->setParent(&again);
            again.show();
            advance(0.15);
            EXPECT_EQ(r->progress(), 1) << "all within 0.15 s";
        }
    }
}

TEST_F(OnboardingViewTest, ALeavingPageSlidesTheWayTheTourMoves)
{
    OnboardingModel model({Step::Welcome, Step::TryIt, Step::Finish});
    OnboardingView view(model, *appModel);
    view.resize(560, 440);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The dots sit 13 from the top, centred at 280 in the 560 wide window. The bar takes the
    // bottom 72 pixels, so its top is 440 − 72 = 368.
    EXPECT_EQ(view.dots()->geometry().top(), 13);
    EXPECT_EQ(QRectF(view.dots()->geometry()).center().x(), 280);
    EXPECT_EQ(view.bottomBar()->geometry(), QRect(0, 368, 560, 72));

    // Forward: the old page slides left and is still partly visible at 0.1 s. It is gone by 0.23 s
    // in all.
    model.advance();
    EXPECT_EQ(view.pageStep(), Step::TryIt);
    ASSERT_TRUE(view.isLeaving());
    advance(0.1);
    EXPECT_LT(view.leavingOffset(), -1) << "forward: to the left";
    EXPECT_GT(view.leavingOpacity(), 0);
    advance(0.13);
    EXPECT_FALSE(view.isLeaving()) << "gone after 0.22 s";

    // Backward mirrors the forward case: the leaving page slides right.
    model.back();
    advance(0.1);
    EXPECT_GT(view.leavingOffset(), 1) << "back: to the right";
    advance(0.2);
    EXPECT_FALSE(view.isLeaving());

    // Inserting a page before the current one keeps the page: nothing leaves until the move back to it.
    model.move(1);
    // Moving to try-it and letting 0.3 s pass settles the slide, so the check below starts from a
    // resting view.
    advance(0.3);
    QWidget *page = view.page();
    // Runs at the announcement without animation, when the current page has only shifted to its
    // new index. At that point the same page widget must still show and nothing may be leaving.
    QObject::connect(&model, &OnboardingModel::indexChanged, [&](bool animated) {
        if (!animated) {
            EXPECT_EQ(view.page(), page);
            EXPECT_FALSE(view.isLeaving());
        }
    });
    model.go(Step::Permission);
    EXPECT_EQ(view.pageStep(), Step::Permission);
    advance(0.1);
    EXPECT_GT(view.leavingOffset(), 1) << "the move to the inserted page goes back";
    advance(0.2);

    Appearance::shared().overrideReduceMotion(true);
    // From the inserted input-access page forward to try-it, now under Reduce Motion.
    model.advance();
    advance(0.1);
    EXPECT_EQ(view.leavingOffset(), 0) << "Reduce Motion: only a fade";
    EXPECT_GT(view.leavingOpacity(), 0);
    advance(0.06);
    EXPECT_FALSE(view.isLeaving()) << "within 0.15 s";
}
