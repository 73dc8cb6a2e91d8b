// The event tap over a hand-driven pointer source in virtual time: the order of the feeds for presses,
// releases, drags and scroll notches; whether a press was heard; click counts; first delivery; touchpad
// scrolling against the threshold; switching on and off; the watchdog, the health check, rebuilding a
// broken connection, re-creation after sleep, session and display changes, and the wake tap.
// Real X input is tested on the test desktop (EventTapX11Test).
#include "FakePointerSource.h"
#include "support/LogCapture.h"
#include "model/Settings.h"
#include "input/EventTap.h"
#include "platform/SessionEvents.h"
#include "support/TempDefaults.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

namespace {

using Event = PointerSource::Event;

QString name(Button b)
{
    return b == Button::Left ? QStringLiteral("left") : b == Button::Right ? QStringLiteral("right") : QStringLiteral("other");
}

QString where(QPointF p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

class EventTapTest : public ::testing::Test
{
protected:
    VirtualScheduler scheduler {1000.0};
    SessionEvents events {QDBusConnection(QStringLiteral("zinnet-test-no-bus"))};
    FakeSources sources;
    EventTap tap {scheduler, &events, sources.factory()};
    QStringList calls;

    void wire()
    {
        tap.onInput = [this](const Input &input) {
            const char *kind = input.kind == Input::Kind::Press ? "press" : input.kind == Input::Kind::Release ? "release" : "notch";
            calls << QStringLiteral("input %1 %2 %3").arg(QLatin1String(kind), name(input.button), where(input.location));
        };
        tap.onFirstDelivery = [this] { calls << QStringLiteral("first"); };
        tap.onMomentsPressed = [this](Button b, QPointF at, int count, bool heard) {
            calls << QStringLiteral("moments pressed %1 %2 %3 %4").arg(name(b), where(at)).arg(count).arg(heard);
        };
        tap.onMomentsDragged = [this](Button b, QPointF at) { calls << QStringLiteral("moments dragged %1 %2").arg(name(b), where(at)); };
        tap.onMomentsCancel = [this](Button b) { calls << QStringLiteral("moments cancel %1").arg(name(b)); };
        tap.onStatsPressed = [this](Button b, QPointF at, int count) {
            calls << QStringLiteral("stats pressed %1 %2 %3").arg(name(b), where(at)).arg(count);
        };
        tap.onStatsDragged = [this](Button b, QPointF at) { calls << QStringLiteral("stats dragged %1 %2").arg(name(b), where(at)); };
        tap.onStatsReleased = [this](Button b) { calls << QStringLiteral("stats released %1").arg(name(b)); };
        tap.onStatsScrollNotch = [this] { calls << QStringLiteral("stats scroll"); };
        tap.onTrackButton = [this](int raw, bool down, QPointF at) {
            calls << QStringLiteral("track %1 %2 %3").arg(raw).arg(down ? "down" : "up", where(at));
        };
        tap.onShortcutPressed = [this](int raw, double time) { calls << QStringLiteral("shortcut pressed %1 %2").arg(raw).arg(time); };
        tap.onShortcutReleased = [this](int raw) { calls << QStringLiteral("shortcut released %1").arg(raw); };
    }

    FakePointerSource &started()
    {
        EXPECT_TRUE(tap.start());
        return *sources.last();
    }
};

} // namespace

TEST_F(EventTapTest, FeedsPressesAndReleasesInOrder)
{
    wire();
    FakePointerSource &source = started();
    EXPECT_EQ(source.selection(), unsigned(PointerSource::Buttons));
    source.press(1);
    source.release(1);
    source.position = QPointF(3, 4);
    source.press(3, 5000);
    source.release(3, 5100);
    const QStringList expected = {
        "first",
        "input press right (10,20)",
        "moments pressed right (10,20) 1 0",
        "stats pressed right (10,20) 1",
        "track 1 down (10,20)",
        "shortcut pressed 1 1000",
        "input release right (10,20)",
        "moments cancel right",
        "stats released right",
        "track 1 up (10,20)",
        "shortcut released 1",
        "input press other (3,4)",
        "moments pressed other (3,4) 1 0",
        "stats pressed other (3,4) 1",
        "track 3 down (3,4)",
        "shortcut pressed 3 1000",
        "input release other (3,4)",
        "moments cancel other",
        "stats released other",
        "track 3 up (3,4)",
        "shortcut released 3",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(EventTapTest, SideFeedsRunWithoutRouting)
{
    wire();
    tap.onInput = nullptr;
    FakePointerSource &source = started();
    source.press(0);
    EXPECT_EQ(calls, (QStringList {"first", "moments pressed left (10,20) 1 0", "stats pressed left (10,20) 1",
                                   "track 0 down (10,20)", "shortcut pressed 0 1000"}));
}

TEST_F(EventTapTest, HeardSaysWhetherTheRoutingPlayedThePress)
{
    struct Case {
        const char *name;
        bool engineBefore;
        bool plays;
        bool engineAfter;
        bool heard;
    };
    const Case cases[] = {
        {"no engine", false, true, true, false},
        {"engine plays", true, true, true, true},
        {"engine stays quiet", true, false, true, false},
        {"engine gone during the routing", true, false, false, true},
    };
    FakePointerSource &source = started();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool engine = c.engineBefore;
        quint64 serial = 7;
        tap.pressSerial = [&]() -> std::optional<quint64> { return engine ? std::optional<quint64>(serial) : std::nullopt; };
        tap.onInput = [&](const Input &) {
            if (c.plays)
                ++serial;
            engine = c.engineAfter;
        };
        std::optional<bool> heard;
        tap.onMomentsPressed = [&](Button, QPointF, int, bool h) { heard = h; };
        source.press(0);
        source.release(0);
        ASSERT_TRUE(heard.has_value());
        EXPECT_EQ(*heard, c.heard);
    }
}

TEST_F(EventTapTest, CountsQuickClicksOfOneButton)
{
    std::vector<int> counts;
    tap.onStatsPressed = [&](Button, QPointF, int count) { counts.push_back(count); };
    FakePointerSource &source = started();
    for (quint32 time : {1000u, 1150u, 1300u}) {
        source.press(0, time);
        source.release(0, time + 50);
    }
    source.press(1, 1400);
    source.press(1, 3000);
    EXPECT_EQ(counts, (std::vector<int> {1, 2, 3, 1, 1}));
}

TEST_F(EventTapTest, DragsWhileAButtonIsDown)
{
    wire();
    FakePointerSource &source = started();
    source.move(); // nothing held: no drag, and no first delivery either
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(tap.hasDelivered());

    source.press(1);
    EXPECT_EQ(source.selection(), unsigned(PointerSource::Buttons | PointerSource::Motion));
    source.press(0);
    calls.clear();
    source.position = QPointF(50, 60);
    source.move();
    EXPECT_EQ(calls, (QStringList {"moments dragged left (50,60)", "stats dragged left (50,60)"}));
    source.release(0);
    calls.clear();
    source.move();
    EXPECT_EQ(calls, (QStringList {"moments dragged right (50,60)", "stats dragged right (50,60)"}));
    source.release(1);
    EXPECT_EQ(source.selection(), unsigned(PointerSource::Buttons));
}

TEST_F(EventTapTest, ScrollNotchesGoToRoutingAndCountingStatistics)
{
    wire();
    FakePointerSource &source = started();
    source.wheel();
    bool counting = false;
    tap.statsIsCounting = [&] { return counting; };
    source.wheel();
    counting = true;
    source.wheel();
    EXPECT_EQ(calls, (QStringList {"first", "input notch left (10,20)", "input notch left (10,20)",
                                   "input notch left (10,20)", "stats scroll"}));
}

TEST_F(EventTapTest, TouchpadScrollingMakesANotchAtTheThreshold)
{
    int notches = 0;
    tap.onInput = [&](const Input &input) { notches += input.kind == Input::Kind::ScrollNotch; };
    FakePointerSource &source = started();
    // 30 points each (two increments) against the default 70: a notch on the third, the excess dropped.
    source.smooth(2);
    source.smooth(2);
    EXPECT_EQ(notches, 0);
    source.smooth(2);
    EXPECT_EQ(notches, 1);
    EXPECT_EQ(tap.scrollAccumulator(), 0);
    source.smooth(200.0 / 15);
    EXPECT_EQ(notches, 2) << "one event makes one notch however far it scrolls";

    // The threshold follows the settings, clamped to 30...150.
    TempDefaults defaults;
    Settings settings(defaults.defaults());
    settings.setTrackpadPoints(1000);
    for (int i = 0; i < 4; ++i)
        source.smooth(2); // 120 points
    EXPECT_EQ(notches, 2);
    source.smooth(2);
    EXPECT_EQ(notches, 3);
}

TEST_F(EventTapTest, SwitchingOffAndOnForgetsPartialScrollingAndSilencesTheTap)
{
    wire();
    FakePointerSource &source = started();
    source.smooth(4);
    EXPECT_EQ(tap.scrollAccumulator(), 60);
    tap.setActive(false);
    EXPECT_EQ(tap.scrollAccumulator(), 0);
    EXPECT_EQ(source.selection(), unsigned(PointerSource::Nothing));
    calls.clear();
    source.press(0);
    EXPECT_TRUE(calls.isEmpty());
    tap.setActive(true);
    EXPECT_EQ(source.selection(), unsigned(PointerSource::Buttons));
    source.smooth(4);
    tap.setActive(true); // no change: nothing forgotten
    EXPECT_EQ(tap.scrollAccumulator(), 60);
    tap.teardown();
    EXPECT_EQ(tap.scrollAccumulator(), 0);
    EXPECT_FALSE(tap.hasTap());
}

TEST_F(EventTapTest, FirstDeliveryComesOnceBeforeTheEventAndSurvivesRecreation)
{
    wire();
    started().press(0);
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls[0], "first");
    EXPECT_EQ(calls[1], "input press left (10,20)");
    sources.last()->release(0);
    EXPECT_EQ(calls.count("first"), 1);

    tap.recreate(QStringLiteral("a test"));
    sources.last()->press(0);
    EXPECT_EQ(calls.count("first"), 1) << "re-creation keeps hasDelivered";

    tap.clearDelivered();
    sources.last()->release(0);
    EXPECT_EQ(calls.count("first"), 2);
}

TEST_F(EventTapTest, StartingTwiceChangesNothing)
{
    started();
    const std::size_t timers = scheduler.pendingCount();
    EXPECT_EQ(timers, 2u); // watchdog and health check
    EXPECT_TRUE(tap.start());
    EXPECT_EQ(sources.attempts, 1);
    EXPECT_EQ(scheduler.pendingCount(), timers);
}

TEST_F(EventTapTest, StartFailsWithTheReasonAndChangesNothing)
{
    sources.fail = true;
    LogCapture log;
    const Expected<void> started = tap.start();
    ASSERT_FALSE(started);
    EXPECT_TRUE(started.error().message.startsWith("Clicks can't be heard in this session"));
    EXPECT_FALSE(tap.hasTap());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_TRUE(log.lines().filter("zinnet[tap]").isEmpty());
}

TEST_F(EventTapTest, RecreateWithoutATapDoesNothing)
{
    LogCapture log;
    tap.recreate(QStringLiteral("woke from sleep"));
    EXPECT_EQ(sources.attempts, 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(EventTapTest, SessionNoticesRecreateTheTapASecondLaterEachOnItsOwn)
{
    started();
    LogCapture log;
    Q_EMIT events.wokeFromSleep();
    Q_EMIT events.displaysChanged();
    scheduler.advance(0.99);
    EXPECT_EQ(sources.made.size(), 1);
    scheduler.advance(0.02);
    EXPECT_EQ(sources.made.size(), 3);
    EXPECT_EQ(log.lines().filter("Re-creating the event tap").size(), 2);
    EXPECT_EQ(log.lines().value(0), "zinnet[tap] notice: Re-creating the event tap: woke from sleep");
    EXPECT_EQ(log.lines().value(1), "zinnet[tap] notice: Re-creating the event tap: displays changed");

    Q_EMIT events.sessionBecameActive();
    scheduler.advance(1.0);
    EXPECT_EQ(log.lines().last(), "zinnet[tap] notice: Re-creating the event tap: session became active");
    EXPECT_EQ(sources.made.size(), 4);
    EXPECT_EQ(sources.last()->selection(), unsigned(PointerSource::Buttons));

    tap.teardown();
    Q_EMIT events.wokeFromSleep(); // no observers without a tap
    scheduler.advance(2);
    EXPECT_EQ(sources.made.size(), 4);
}

TEST_F(EventTapTest, FailedRecreationLogsAndTellsTheApplication)
{
    started();
    std::optional<QString> lost;
    tap.onTapLost = [&](const Error &error) { lost = error.message; };
    sources.fail = true;
    LogCapture log;
    Q_EMIT events.wokeFromSleep();
    scheduler.advance(1);
    EXPECT_FALSE(tap.hasTap());
    EXPECT_TRUE(log.lines().contains("zinnet[tap] error: Could not re-create the event tap after woke from sleep"));
    ASSERT_TRUE(lost.has_value());
    EXPECT_TRUE(lost->startsWith("Clicks can't be heard in this session"));
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "no timers and no retry";
}

TEST_F(EventTapTest, ABrokenConnectionIsRebuiltOnTheNextTurn)
{
    wire();
    FakePointerSource &first = started();
    LogCapture log;
    first.breakConnection();
    EXPECT_EQ(sources.made.size(), 1) << "not inside the source's own callback";
    scheduler.runDue();
    ASSERT_EQ(sources.made.size(), 2);
    EXPECT_EQ(log.lines(), (QStringList {"zinnet[tap] notice: Re-creating the event tap: the tap is no longer valid"}));
    EXPECT_EQ(first.selection(), unsigned(PointerSource::Nothing));
    calls.clear();
    sources.last()->press(2);
    EXPECT_TRUE(calls.contains("input press other (10,20)"));
}

TEST_F(EventTapTest, WatchdogSwitchesTheTapBackOn)
{
    FakePointerSource &source = started();
    source.select(PointerSource::Nothing); // switched off behind the tap's back
    scheduler.advance(EventTap::kWatchdogInterval);
    EXPECT_EQ(source.polls, 1);
    EXPECT_EQ(source.selection(), unsigned(PointerSource::Buttons));
    scheduler.advance(EventTap::kWatchdogInterval * 3);
    EXPECT_EQ(source.polls, 4);
}

TEST_F(EventTapTest, HealthCheckReselectsThenRecreates)
{
    struct Case {
        const char *name;
        std::deque<PointerSource::Health> answers;
        const char *logged; // nullptr: nothing
    };
    using H = PointerSource::Health;
    const Case cases[] = {
        {"fine", {H::Fine}, nullptr},
        {"selection lost once", {H::SelectionLost, H::Fine}, nullptr},
        {"selection stays lost", {H::SelectionLost}, "Re-creating the event tap: the X server keeps the tap switched off"},
        {"connection broken", {H::Broken}, "Re-creating the event tap: the tap is no longer valid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tap.teardown();
        FakePointerSource &source = started();
        source.health = c.answers;
        const qsizetype made = sources.made.size();
        LogCapture log;
        scheduler.advance(EventTap::kHealthCheckInterval);
        if (c.logged) {
            EXPECT_EQ(log.lines().filter(QLatin1String(c.logged)).size(), 1);
            EXPECT_EQ(sources.made.size(), made + 1);
        } else {
            EXPECT_TRUE(log.lines().filter("Re-creating").isEmpty());
            EXPECT_EQ(sources.made.size(), made);
            EXPECT_EQ(source.selection(), unsigned(PointerSource::Buttons));
        }
    }
}

TEST_F(EventTapTest, WakeTapReportsOneMovement)
{
    FakePointerSource &main = started();
    int woke = 0;
    tap.armWake([&] { ++woke; });
    ASSERT_TRUE(tap.isWakeArmed());
    FakePointerSource *wake = sources.last();
    ASSERT_NE(wake, &main);
    EXPECT_EQ(wake->selection(), unsigned(PointerSource::Motion));
    wake->move();
    wake->move();
    EXPECT_EQ(woke, 1);
    EXPECT_FALSE(tap.isWakeArmed());
    EXPECT_EQ(wake->selection(), unsigned(PointerSource::Nothing));

    tap.armWake([&] { woke += 10; });
    tap.armWake([&] { woke += 100; }); // replaces the callback, keeps the one wake tap
    EXPECT_EQ(sources.made.size(), 3);
    sources.last()->move();
    EXPECT_EQ(woke, 101);
}

TEST_F(EventTapTest, WakeTapNeedsAnActiveTap)
{
    int woke = 0;
    tap.armWake([&] { ++woke; }); // no main tap yet: only stored
    EXPECT_FALSE(tap.isWakeArmed());
    started();
    tap.setActive(false);
    tap.armWake([&] { ++woke; });
    EXPECT_FALSE(tap.isWakeArmed());
    EXPECT_EQ(sources.made.size(), 1);
    tap.setActive(true);
    tap.armWake([&] { ++woke; });
    ASSERT_TRUE(tap.isWakeArmed());
    tap.setActive(false); // switching off disarms
    EXPECT_FALSE(tap.isWakeArmed());
    EXPECT_EQ(woke, 0);
}

TEST_F(EventTapTest, RecreationKeepsTheWakeTap)
{
    started();
    int woke = 0;
    tap.armWake([&] { ++woke; });
    FakePointerSource *wake = sources.last();
    tap.recreate(QStringLiteral("displays changed"));
    EXPECT_TRUE(tap.isWakeArmed());
    wake->move();
    EXPECT_EQ(woke, 1);
}

TEST_F(EventTapTest, WakeTapThatCannotBeMadeIsLoggedAndKeepsTheCallback)
{
    started();
    sources.fail = true;
    LogCapture log;
    int woke = 0;
    tap.armWake([&] { ++woke; });
    EXPECT_EQ(log.lines(), (QStringList {"zinnet[tap] error: Could not create the wake tap"}));
    EXPECT_FALSE(tap.isWakeArmed());
    sources.fail = false;
    tap.armWake([&] { woke += 2; });
    sources.last()->move();
    EXPECT_EQ(woke, 2);
}

TEST_F(EventTapTest, ABrokenWakeTapIsArmedAgain)
{
    started();
    int woke = 0;
    tap.armWake([&] { ++woke; });
    sources.last()->breakConnection();
    EXPECT_FALSE(tap.isWakeArmed());
    scheduler.runDue();
    ASSERT_TRUE(tap.isWakeArmed());
    sources.last()->move();
    EXPECT_EQ(woke, 1);
}
