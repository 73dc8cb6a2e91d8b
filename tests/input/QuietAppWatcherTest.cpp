// The quiet-app rules over a fake desktop: merging the front application's rule with the rule under the
// pointer, the walk through the program's own overlays (and its limit), its end at the program's own
// windows and at windows that cannot be read, the two caches and their limits, and windows that do not
// say their process. The X11 side of the same questions is tested on the test desktop.
#include "FakeDesktopWindows.h"
#include "input/QuietAppWatcher.h"

#include <gtest/gtest.h>

namespace {

using Mute = QuietAppWatcher::Mute;
// Windows carrying this pid belong to the program itself; the watcher is given the same number as
// its own process.
constexpr qint64 kOwnPID = 4242;

// Fills the first two fields of QuietApp with the same id, so a rule named "under" matches the
// application "under".
QuietApp rule(const char *id, QuietApp::Mute mute)
{
    return QuietApp {QString::fromLatin1(id), QString::fromLatin1(id), mute};
}

class QuietAppWatcherTest : public ::testing::Test
{
protected:
    FakeDesktopWindows desktop;
    // Declared after desktop, so the desktop already exists when the watcher takes it.
    QuietAppWatcher watcher {desktop, kOwnPID};

    // A desktop with a front application ("front", in the corner) and another application ("under")
    // filling the screen behind it.
    void SetUp() override
    {
        // Added first, so under lies below front in the stack. front covers only 0..100 on both
        // axes, so points such as (500, 500) land on under.
        const auto under = desktop.add({200, QStringLiteral("under"), QRectF(0, 0, 1000, 800)});
        const auto front = desktop.add({100, QStringLiteral("front"), QRectF(0, 0, 100, 100)});
        desktop.active = front;
        (void)under;
    }
};

} // namespace

TEST_F(QuietAppWatcherTest, WithoutRulesNothingIsQuietAndNothingIsAsked)
{
    // With no rules the watcher returns an empty Mute without asking the desktop anything or
    // calling prepare.
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), Mute {});
    EXPECT_EQ(desktop.activeAsked + desktop.windowAtAsked + desktop.ownerAsked + desktop.appAsked, 0);
    EXPECT_EQ(desktop.prepared, 0);
}

TEST_F(QuietAppWatcherTest, MergesTheFrontRuleWithTheRuleUnderThePointer)
{
    struct Case {
        const char *name;
        QList<QuietApp> rules;
        QPointF at;
        Mute expected;
    };
    // Mute reads {sounds, ripples}: Sounds from one rule and Ripples from another add up to both.
    // At (50, 50) the pointer is over front, which has no rule, so under's Everything does not
    // apply. An id listed twice keeps its first entry.
    const Case cases[] = {
        {"front sounds, under ripples", {rule("front", QuietApp::Mute::Sounds), rule("under", QuietApp::Mute::Ripples)},
         {500, 500}, {true, true}},
        {"front only", {rule("front", QuietApp::Mute::Ripples)}, {500, 500}, {false, true}},
        {"under only", {rule("under", QuietApp::Mute::Sounds)}, {500, 500}, {true, false}},
        {"over the front window itself", {rule("under", QuietApp::Mute::Everything)}, {50, 50}, {false, false}},
        {"first entry of a repeated id wins",
         {rule("under", QuietApp::Mute::Ripples), rule("under", QuietApp::Mute::Everything)}, {500, 500}, {false, true}},
        {"nobody listed", {rule("elsewhere", QuietApp::Mute::Everything)}, {500, 500}, {false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        watcher.setApps(c.rules);
        EXPECT_EQ(watcher.mute(c.at), c.expected);
    }
    EXPECT_GT(desktop.prepared, 0);
}

TEST_F(QuietAppWatcherTest, FrontApplicationSilencingEverythingSkipsTheWalk)
{
    watcher.setApps({rule("front", QuietApp::Mute::Everything)});
    // Everything from the front application already mutes both, so no window under the pointer is
    // looked up.
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {true, true}));
    EXPECT_EQ(desktop.windowAtAsked, 0);
}

TEST_F(QuietAppWatcherTest, WithoutPointUsesThePointerNow)
{
    watcher.setApps({rule("under", QuietApp::Mute::Ripples)});
    desktop.pointer = QPointF(700, 700);
    // Without a point the fake answers with desktop.pointer: (700, 700) lies over under, and (10,
    // 10) lies over front, which has no rule.
    EXPECT_EQ(watcher.mute(), (Mute {false, true}));
    desktop.pointer = QPointF(10, 10);
    EXPECT_EQ(watcher.mute(), Mute {});
}

TEST_F(QuietAppWatcherTest, LooksThroughOwnOverlaysButStopsAtOwnWindows)
{
    watcher.setApps({rule("front", QuietApp::Mute::Sounds), rule("under", QuietApp::Mute::Ripples)});
    // An own window that lets the mouse through is walked past to the window below it. One that
    // does not lets the mouse through ends the walk without under's rule, so ripples are quiet at
    // (700, 700) but not over the settings window at (500, 500).
    desktop.add({kOwnPID, QStringLiteral("zinnet"), QRectF(0, 0, 1000, 800), true, true}); // ripple overlay
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {true, true}));

    desktop.add({kOwnPID, QStringLiteral("zinnet"), QRectF(400, 400, 200, 200), true, false}); // settings window
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {true, false}));
    EXPECT_EQ(watcher.mute(QPointF(700, 700)), (Mute {true, true}));
}

TEST_F(QuietAppWatcherTest, GivesUpAfterSixWindows)
{
    watcher.setApps({rule("under", QuietApp::Mute::Ripples)});
    // With five overlays under is the sixth window met and still counts. A sixth overlay makes it
    // the seventh, and the walk stops before reaching it.
    for (int i = 0; i < 5; ++i)
        desktop.add({kOwnPID, QString(), QRectF(0, 0, 1000, 800), true, true});
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {false, true})) << "five overlays: the sixth window counts";
    desktop.add({kOwnPID, QString(), QRectF(0, 0, 1000, 800), true, true});
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), Mute {}) << "six overlays: the walk ends before the application";
    desktop.add({kOwnPID, QString(), QRectF(0, 0, 1000, 800), true, true});
    // The counter is reset so only this call is counted: with seven overlays the walk asks
    // windowAt exactly kWalkLimit times.
    desktop.windowAtAsked = 0;
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), Mute {});
    EXPECT_EQ(desktop.windowAtAsked, QuietAppWatcher::kWalkLimit);
}

TEST_F(QuietAppWatcherTest, OnlyTheFrontCountsWithoutScreensOrWithoutAReadableOwner)
{
    watcher.setApps({rule("front", QuietApp::Mute::Sounds), rule("under", QuietApp::Mute::Ripples)});
    // Without screens no walk is made, so only the front rule applies.
    desktop.screens = false;
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {true, false}));
    EXPECT_EQ(desktop.windowAtAsked, 0);

    desktop.screens = true;
    const auto vanished = desktop.add({300, QStringLiteral("under"), QRectF(0, 0, 1000, 800)});
    // An unreadable window on top ends the walk with nothing from under, and its failed owner
    // lookup is not cached.
    desktop.windows[vanished].gone = true;
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {true, false}));
    EXPECT_EQ(watcher.cachedOwners(), 1) << "only the front window's owner";

    // A window of the program's own process that it does not know as its own: no application counts.
    desktop.windows[vanished] = {kOwnPID, QStringLiteral("under"), QRectF(0, 0, 1000, 800)};
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {true, false}));
}

TEST_F(QuietAppWatcherTest, CachesOwnersAndApplications)
{
    watcher.setApps({rule("under", QuietApp::Mute::Ripples)});
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {false, true}));
    // Counts taken after the first lookup: the repeated mutes must add nothing, because owners and
    // applications now come from the caches.
    const int owners = desktop.ownerAsked, apps = desktop.appAsked;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {false, true}));
    EXPECT_EQ(desktop.ownerAsked, owners);
    EXPECT_EQ(desktop.appAsked, apps);

    // A second window of the same process needs its owner, not its application.
    const auto second = desktop.add({200, QStringLiteral("not asked"), QRectF(600, 600, 100, 100)});
    EXPECT_EQ(watcher.mute(QPointF(650, 650)), (Mute {false, true}));
    // pid 200 is already cached as "under", so the new window costs one owner lookup and its own
    // application name is never read.
    EXPECT_EQ(desktop.ownerAsked, owners + 1);
    EXPECT_EQ(desktop.appAsked, apps);
    (void)second;
}

TEST_F(QuietAppWatcherTest, EmptiesFullCachesBeforeAddingMore)
{
    watcher.setApps({rule("under", QuietApp::Mute::Ripples)});
    // No front window, so each mute meets only the one window under (5, 5).
    desktop.active = 0;
    // Meets one new window of a new process under the pointer.
    int next = 0;
    const auto meetOneMore = [&] {
        // Clearing the stack leaves just the new 10 × 10 window, with a fresh pid and application
        // name each time.
        desktop.stack.clear();
        desktop.add({1000 + next, QStringLiteral("app%1").arg(next), QRectF(0, 0, 10, 10)});
        ++next;
        watcher.mute(QPointF(5, 5));
    };
    for (int i = 0; i <= QuietAppWatcher::kAppCacheLimit; ++i)
        meetOneMore();
    // The cache holds kAppCacheLimit + 1 entries before it counts as full. The next new entry
    // empties it first and leaves only itself.
    EXPECT_EQ(watcher.cachedApps(), QuietAppWatcher::kAppCacheLimit + 1);
    meetOneMore();
    EXPECT_EQ(watcher.cachedApps(), 1);

    // The owner cache fills the same way at its own limit and is emptied before the next entry.
    while (watcher.cachedOwners() <= QuietAppWatcher::kOwnerCacheLimit)
        meetOneMore();
    meetOneMore();
    EXPECT_EQ(watcher.cachedOwners(), 1);
}

TEST_F(QuietAppWatcherTest, WindowsThatDoNotSayTheirProcessAreJudgedByThemselves)
{
    watcher.setApps({rule("legacy", QuietApp::Mute::Sounds)});
    desktop.add({0, QStringLiteral("legacy"), QRectF(0, 0, 1000, 800)});
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {true, false}));
    EXPECT_EQ(watcher.cachedApps(), 1) << "only the front application, which says its process";
    // front is asked once and then cached under pid 100, while the pid-0 window is asked on both
    // calls: 1 + 2 = 3.
    EXPECT_EQ(desktop.appAsked, 3) << "the window without a process is asked every time";
}

TEST_F(QuietAppWatcherTest, ApplicationsThatNameNothingAreNotCached)
{
    watcher.setApps({rule("under", QuietApp::Mute::Ripples)});
    // pid 777 names no application, so nothing matches and nothing is cached. Once the name
    // becomes readable, the next mute asks again and caches it.
    const auto nameless = desktop.add({777, QString(), QRectF(0, 0, 1000, 800)});
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), Mute {});
    const int cached = watcher.cachedApps();
    desktop.windows[nameless].app = QStringLiteral("under"); // readable now
    EXPECT_EQ(watcher.mute(QPointF(500, 500)), (Mute {false, true}));
    EXPECT_EQ(watcher.cachedApps(), cached + 1);
}
