// The tour's model: page moves, the recorded direction, insertions of a missing page and the stored form
// of a step. The page lists of each way of opening the tour are tested with the controller, which owns
// that rule. Pure logic, no display.
#include "tour/OnboardingModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Step = OnboardingModel::Step;

// An empty list is not kept empty: the model holds a lone try-it page, so index 0 is both the
// first and the last page.
TEST(OnboardingModel, StartsOnTheGivenPageOrTheFirst)
{
    OnboardingModel empty({});
    EXPECT_EQ(empty.steps(), QList<Step> {Step::TryIt});
    EXPECT_EQ(empty.index(), 0);
    EXPECT_TRUE(empty.isLast());

    OnboardingModel atTryIt({Step::Welcome, Step::TryIt, Step::Finish}, Step::TryIt);
    EXPECT_EQ(atTryIt.index(), 1);
    // Finish is not in this list, so the start falls back to index 0; the same model then checks
    // every starting value: moving forward, no missed click, launch at login on, the Explain phase
    // and no icon frame.
    OnboardingModel missing({Step::Welcome, Step::TryIt}, Step::Finish);
    EXPECT_EQ(missing.index(), 0) << "a start page not in the list";
    EXPECT_TRUE(missing.movingForward());
    EXPECT_FALSE(missing.missedClick());
    EXPECT_TRUE(missing.launchAtLogin());
    EXPECT_EQ(missing.permissionPhase(), OnboardingModel::PermissionPhase::Explain);
    EXPECT_FALSE(missing.iconFrame());
}

// Only a real change of page may emit indexChanged or set the direction; the spy counts the
// emissions.
TEST(OnboardingModel, MovesRecordTheirDirectionAndIgnoreNoOps)
{
    OnboardingModel model({Step::Welcome, Step::TryIt, Step::Finish});
    QSignalSpy changes(&model, &OnboardingModel::indexChanged);

    // From 0 to 2 is forward, and back() from 2 to 1 is backward, giving two changes and two
    // signals.
    model.move(2);
    EXPECT_EQ(model.index(), 2);
    EXPECT_TRUE(model.movingForward());
    model.back();
    EXPECT_EQ(model.index(), 1);
    EXPECT_FALSE(model.movingForward());
    EXPECT_EQ(changes.size(), 2);

    // The current position, positions outside the list and back() on the first page change nothing,
    // not even the direction.
    model.move(2);
    // Forward again after the move from 1 to 2, so a no-op that touched the direction would show
    // up as false in the loop.
    ASSERT_TRUE(model.movingForward());
    // 2 is the current index; -1 and 3 fall just outside the three pages, and 99 falls far
    // outside.
    for (const int target : {2, -1, 3, 99}) {
        SCOPED_TRACE(target);
        model.move(target);
        EXPECT_EQ(model.index(), 2);
        EXPECT_TRUE(model.movingForward());
    }
    // move(0) records backward. Then back() on the first page must keep index 0, keep that
    // direction and emit nothing, which the cleared spy checks.
    model.move(0);
    changes.clear();
    model.back();
    EXPECT_EQ(model.index(), 0);
    EXPECT_FALSE(model.movingForward());
    EXPECT_TRUE(changes.isEmpty());
}

// On the last page advance() does not move; it calls the finish callback instead.
TEST(OnboardingModel, AdvanceFinishesOnTheLastPage)
{
    OnboardingModel model({Step::TryIt, Step::Finish});
    int finished = 0;
    model.finish = [&] { ++finished; };
    model.advance();
    EXPECT_EQ(model.index(), 1);
    EXPECT_EQ(finished, 0);
    model.advance();
    EXPECT_EQ(model.index(), 1);
    EXPECT_EQ(finished, 1);

    // A single page is already the last one and finish is unset, so advance() must neither move
    // nor fail.
    OnboardingModel unwired({Step::TryIt});
    unwired.advance(); // no callback set: nothing happens
    EXPECT_EQ(unwired.index(), 0);
}

TEST(OnboardingModel, GoInsertsAMissingPageBeforeTryIt)
{
    struct Case
    {
        const char *name;
        QList<Step> steps;
        int start;
        Step go;
        QList<Step> after;
        int index;
        bool forward;
        bool inserted;
    };
    // Worked case "before the current": from try-it at index 1, Permission goes in at 1, so try-it
    // shifts to 2 and the move from 2 to 1 counts as backward. With no try-it the page is appended
    // at the end.
    const Case cases[] = {
        {"present: only moves", {Step::Welcome, Step::TryIt, Step::Finish}, 2, Step::Welcome,
            {Step::Welcome, Step::TryIt, Step::Finish}, 0, false, false},
        {"only page", {Step::TryIt}, 0, Step::Permission, {Step::Permission, Step::TryIt}, 0, false, true},
        {"before the current", {Step::Welcome, Step::TryIt, Step::Finish}, 1, Step::Permission,
            {Step::Welcome, Step::Permission, Step::TryIt, Step::Finish}, 1, false, true},
        {"after the current", {Step::Welcome, Step::TryIt, Step::Finish}, 0, Step::Permission,
            {Step::Welcome, Step::Permission, Step::TryIt, Step::Finish}, 1, true, true},
        {"no tryIt: appended", {Step::Welcome}, 0, Step::Finish, {Step::Welcome, Step::Finish}, 1, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingModel model(c.steps);
        model.move(c.start);
        // The spy starts after the setup move, so it counts only what go() emits.
        QSignalSpy stepsChanged(&model, &OnboardingModel::stepsChanged);
        model.go(c.go);
        EXPECT_EQ(model.steps(), c.after);
        EXPECT_EQ(model.index(), c.index);
        EXPECT_EQ(model.movingForward(), c.forward);
        EXPECT_EQ(stepsChanged.size(), c.inserted ? 1 : 0);
    }
}

// Inserting before the current page shifts that page's index, so the model announces it twice:
// once, without animation, at the shifted index, then the animated move to the inserted page.
TEST(OnboardingModel, InsertingBeforeTheCurrentPageKeepsItForAnInstant)
{
    OnboardingModel model({Step::Welcome, Step::TryIt, Step::Finish});
    model.move(1);
    QList<std::pair<int, bool>> seen; // index and whether the change is animated, at each announcement
    QObject::connect(&model, &OnboardingModel::indexChanged, [&](bool animated) {
        seen.append({model.index(), animated});
        EXPECT_EQ(model.current(), animated ? Step::Permission : Step::TryIt);
    });
    model.go(Step::Permission);
    // Worked: try-it starts at 1; Permission is inserted at 1, so try-it is first announced at 2
    // without animation, then Permission at 1 with animation.
    EXPECT_EQ(seen, (QList<std::pair<int, bool>> {{2, false}, {1, true}}));

    seen.clear();
    model.go(Step::Permission); // the current page: nothing at all
    EXPECT_TRUE(seen.isEmpty());
}

TEST(OnboardingModel, StepsHaveTheirStoredForm)
{
    for (const Step step : {Step::Welcome, Step::Permission, Step::TryIt, Step::Finish})
        EXPECT_EQ(OnboardingModel::stepFromRawValue(OnboardingModel::rawValue(step)), step);
    EXPECT_EQ(OnboardingModel::rawValue(Step::TryIt), QStringLiteral("tryIt"));
    // Only the exact stored form maps back; a different case, an unknown name or a leading space
    // gives no step.
    for (const char *other : {"", "tryit", "TryIt", "done", " tryIt"})
        EXPECT_FALSE(OnboardingModel::stepFromRawValue(QString::fromLatin1(other))) << other;
}
