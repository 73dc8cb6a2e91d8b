// The click-shortcut matcher in virtual time: timelines of presses and releases against bindings, with the
// actions that must fire and when (pause before a rhythm, loose and strict gaps, the 1.5 s window, chords,
// waiting for a longer rhythm, cooldown, suspension); the ring cleared even when nothing happened; arming
// and needsTapWhilePaused following the store; the log line; stored gaps no one can click holding back no
// shorter rhythm. The indicator and the recorder are not here.
#include "base/Log.h"
#include "input/ClickShortcutStore.h"
#include "input/ClickShortcuts.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Action = ClickShortcutAction;
using Bindings = ClickShortcutStore::Bindings;
using Kind = ClickPattern::Kind;

// One step of a timeline. button is used only by presses and releases.
struct Event
{
    enum Kind { Press, Release, Suspend, Resume } kind;
    double at; // seconds from the start of the timeline
    int button = 0;
};

Event press(int button, double at)
{
    return {Event::Press, at, button};
}

// A fired action with its time from the start of the timeline.
struct Fired
{
    Action action;
    double at;
    // Times are differences of doubles near 5000, and 5000.4 - 5000 is not exactly 0.4, so they
    // are compared within a microsecond.
    friend bool operator==(const Fired &a, const Fired &b)
    {
        return a.action == b.action && std::abs(a.at - b.at) < 1e-6;
    }
    // Prints a fire as its stored text and time, so gtest shows mismatched fires readably.
    friend std::ostream &operator<<(std::ostream &out, const Fired &f)
    {
        return out << ClickShortcutActions::storedText(f.action).toStdString() << "@" << f.at;
    }
};

ClickPattern clickSequence(std::vector<int> buttons, std::vector<double> gaps, bool loose)
{
    return {Kind::Sequence, std::move(buttons), std::move(gaps), loose};
}

const ClickPattern kRightThree = ClickPattern::presets()[0];
const ClickPattern kMiddleTwice = ClickPattern::presets()[1];

// A store with shortcuts on and the given bindings, and a matcher attached to it in virtual time.
class Harness
{
public:
    // Shortcuts are switched on and the bindings stored before attach, so the matcher's first
    // compile already sees them; the arming test reads armed() with no turn of the loop.
    explicit Harness(const Bindings &bindings)
    {
        store.setEnabled(true);
        store.setBindings(bindings);
        // Records each action with its time from kStart and reports answer back. The tests expect
        // onConfirm to be called only after a perform that returned true.
        matcher.perform = [this](Action action) {
            fired.push_back({action, scheduler.now() - kStart});
            return answer;
        };
        matcher.onConfirm = [this](Action action) { confirmed.push_back(action); };
        matcher.attach(&store);
    }

    // Plays the timeline, then lets three quiet seconds pass for any delayed fire.
    void run(const std::vector<Event> &events)
    {
        for (const Event &event : events) {
            // Moving the clock to the event's time first lets any delayed fire that is due earlier
            // run before the event. Timelines therefore list events in time order.
            scheduler.advance(kStart + event.at - scheduler.now());
            switch (event.kind) {
            case Event::Press:
                matcher.pressed(event.button, scheduler.now());
                break;
            case Event::Release:
                matcher.released(event.button);
                break;
            case Event::Suspend:
                matcher.setSuspended(true);
                break;
            case Event::Resume:
                matcher.setSuspended(false);
                break;
            }
        }
        scheduler.advance(3);
    }

    // Every run starts its clock here, and fires are reported relative to it.
    static constexpr double kStart = 5000;
    // Members are built in declaration order: the store needs temp's defaults and the matcher
    // needs the scheduler, so each stays below what it uses.
    TempDefaults temp;
    ClickShortcutStore store {temp.defaults()};
    VirtualScheduler scheduler {kStart};
    ClickShortcuts matcher {scheduler};
    std::vector<Fired> fired;
    std::vector<Action> confirmed;
    bool answer = true;
};

struct TimelineCase
{
    const char *what;
    Bindings bindings;
    std::vector<Event> events;
    std::vector<Fired> expected;
};

} // namespace

// Traced bounds: a left click 0.3 s before the first right press spoils the pause, while 0.45 s
// does not. Loose gaps of 0.35 s count and 0.4 s do not. A lone match waits 0.35 s for a loose
// longer rhythm (0.4 + 0.35 = 0.75 for right ×3) and 0.3 × 1.35 + 0.07 = 0.475 s for a strict one.
// After a fire at 0.4, a press at 0.9 is held back and one at 1.05 fires.
TEST(ClickShortcuts, TimelinesFireTheRightActionAtTheRightTime)
{
    const Bindings defaults = ClickShortcutStore::defaultBindings();
    const Bindings middleBoth {{Action::ToggleZinnet, kMiddleTwice}, {Action::NextSound, ClickPattern::middleSingle()}};
    const Bindings chord {{Action::DiscardRecording, ClickPattern::leftRight()}};
    // It is listed before the press at time 0, so the matcher is already suspended when that press
    // comes.
    const Event suspend {Event::Suspend, 0};
    const TimelineCase cases[] = {
        {"default binding: third right press after a quiet spell", defaults,
            {press(1, 0), press(1, 0.2), press(1, 0.4)}, {{Action::ToggleRecording, 0.4}}},
        {"a fourth quick press falls in the cooldown", defaults,
            {press(1, 0), press(1, 0.2), press(1, 0.4), press(1, 0.6)}, {{Action::ToggleRecording, 0.4}}},
        {"a left click 0.3 s before is no pause", defaults, {press(0, 0), press(1, 0.3), press(1, 0.5), press(1, 0.7)},
            {}},
        {"a left click 0.45 s before is pause enough", defaults,
            {press(0, 0), press(1, 0.45), press(1, 0.65), press(1, 0.85)}, {{Action::ToggleRecording, 0.85}}},
        {"loose: 0.4 s apart is too slow", defaults, {press(1, 0), press(1, 0.4), press(1, 0.8)}, {}},
        {"loose: 0.35 s apart still counts", defaults, {press(1, 0), press(1, 0.35), press(1, 0.7)},
            {{Action::ToggleRecording, 0.7}}},
        {"loose: 0.01 s apart is a bounce", defaults, {press(1, 0), press(1, 0.01), press(1, 0.02)}, {}},
        {"loose: 0.02 s apart is a bounce too", defaults, {press(1, 0), press(1, 0.02), press(1, 0.04)}, {}},
        {"wrong buttons", defaults, {press(1, 0), press(0, 0.2), press(1, 0.4)}, {}},
        {"the rhythm must lie within 1.5 s", {{Action::NextSound, clickSequence({2, 2}, {1.5}, false)}},
            {press(2, 0), press(2, 1.6)}, {}},
        {"a rhythm of exactly 1.5 s", {{Action::NextSound, clickSequence({2, 2}, {1.5}, false)}},
            {press(2, 0), press(2, 1.5)}, {{Action::NextSound, 1.5}}},
        {"middle ×1 waits 0.35 s for middle ×2", middleBoth, {press(2, 0)}, {{Action::NextSound, 0.35}}},
        {"middle ×2 within the wait fires alone", middleBoth, {press(2, 0), press(2, 0.2)},
            {{Action::ToggleZinnet, 0.2}}},
        {"the wait for a strict longer rhythm is its gap × 1.35 + 0.07",
            {{Action::NextSound, ClickPattern::middleSingle()},
                {Action::ToggleZinnet, clickSequence({2, 2}, {0.3}, false)}},
            {press(2, 0)}, {{Action::NextSound, 0.475}}},
        {"a longer right rhythm takes over from right ×3",
            {{Action::ToggleRecording, kRightThree},
                {Action::DiscardRecording, clickSequence({1, 1, 1, 1}, {.2, .2, .2}, true)}},
            {press(1, 0), press(1, 0.2), press(1, 0.4), press(1, 0.6)}, {{Action::DiscardRecording, 0.6}}},
        {"right ×3 fires after waiting for the longer one",
            {{Action::ToggleRecording, kRightThree},
                {Action::DiscardRecording, clickSequence({1, 1, 1, 1}, {.2, .2, .2}, true)}},
            {press(1, 0), press(1, 0.2), press(1, 0.4)}, {{Action::ToggleRecording, 0.75}}},
        {"of two equally long matches the first action wins",
            {{Action::ToggleRecording, kRightThree}, {Action::ToggleZinnet, clickSequence({1, 1, 1}, {.2, .2}, false)}},
            {press(1, 0), press(1, 0.2), press(1, 0.4)}, {{Action::ToggleRecording, 0.4}}},
        {"a later, longer match replaces an earlier chord",
            {{Action::DiscardRecording, ClickPattern::leftRight()},
                {Action::NextSound, clickSequence({0, 0, 0, 1}, {.2, .2, .2}, true)}},
            {press(0, 0), press(0, 0.2), press(0, 0.4), press(1, 0.6)}, {{Action::NextSound, 0.6}}},
        {"chord: left while right is held 0.2 s", chord, {press(1, 0), press(0, 0.2)},
            {{Action::DiscardRecording, 0.2}}},
        {"chord: either order", chord, {press(0, 0), press(1, 0.2)}, {{Action::DiscardRecording, 0.2}}},
        {"chord: right held 0.4 s is too long", chord, {press(1, 0), press(0, 0.4)}, {}},
        {"chord: right released first", chord, {press(1, 0), {Event::Release, 0.1, 1}, press(0, 0.2)}, {}},
        {"chord: middle is not part of it", chord, {press(1, 0), press(2, 0.1)}, {}},
        {"cooldown holds back another rhythm",
            {{Action::ToggleRecording, kRightThree}, {Action::NextSound, ClickPattern::middleSingle()}},
            {press(1, 0), press(1, 0.2), press(1, 0.4), press(2, 0.9)}, {{Action::ToggleRecording, 0.4}}},
        {"after the cooldown the next rhythm fires",
            {{Action::ToggleRecording, kRightThree}, {Action::NextSound, ClickPattern::middleSingle()}},
            {press(1, 0), press(1, 0.2), press(1, 0.4), press(2, 1.05)},
            {{Action::ToggleRecording, 0.4}, {Action::NextSound, 1.05}}},
        {"suspended presses reach neither the ring", defaults,
            {suspend, press(1, 0), press(1, 0.2), {Event::Resume, 0.3}, press(1, 0.4)}, {}},
        {"... nor the held buttons", chord, {suspend, press(1, 0), {Event::Resume, 0.1}, press(0, 0.2)}, {}},
        {"a suspended press does not cancel a pending fire", middleBoth,
            {press(2, 0), {Event::Suspend, 0.1}, press(2, 0.2)}, {{Action::NextSound, 0.35}}},
        {"a release while suspended is still recorded", chord,
            {press(1, 0), {Event::Suspend, 0.05}, {Event::Release, 0.1, 1}, {Event::Resume, 0.15}, press(0, 0.2)}, {}},
    };
    // Each case gets its own harness, so no ring, cooldown or store carries over.
    for (const TimelineCase &c : cases) {
        SCOPED_TRACE(c.what);
        Harness harness(c.bindings);
        harness.run(c.events);
        EXPECT_EQ(harness.fired, c.expected);
    }
}

TEST(ClickShortcuts, StrictGapsAllowAThirdOrAtLeast70Ms)
{
    struct Case
    {
        double recorded, clicked;
        bool fires;
    };
    // The cases bound a strict gap at 35 % of the recorded gap, or 70 ms when that is more. For
    // 0.2 s that is 0.13 to 0.27 s, for 0.1 s it is 0.03 to 0.17 s, and for 0.6 s it is 0.39 to
    // 0.81 s, both ends included.
    const Case cases[] = {
        {0.2, 0.13, true}, {0.2, 0.27, true}, {0.2, 0.1299, false}, {0.2, 0.2701, false}, {0.1, 0.03, true},
        {0.1, 0.17, true}, {0.1, 0.0299, false}, {0.1, 0.1701, false}, // the 70 ms floor
        {0.6, 0.39, true}, {0.6, 0.81, true}, {0.6, 0.389, false}, {0.6, 0.811, false}, // 35 %, past loose limits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "recorded " << c.recorded << ", clicked " << c.clicked);
        Harness harness({{Action::ToggleRecording, clickSequence({1, 1, 1}, {c.recorded, c.recorded}, false)}});
        // The first gap is the one under test; the second is clicked as recorded.
        harness.run({press(1, 0), press(1, c.clicked), press(1, c.clicked + c.recorded)});
        EXPECT_EQ(harness.fired.size(), c.fires ? 1u : 0u);
    }
}

TEST(ClickShortcuts, AFireClearsTheRingAndSetsTheCooldownEvenWhenNothingHappened)
{
    // Middle ×2 recorded 0.5 s apart needs 0.7 s of quiet before it. The right ×3 that fired 0.6 s before
    // the first middle press was cleared from the ring, so it does not count against that pause.
    Harness harness(
        {{Action::DiscardRecording, kRightThree}, {Action::NextSound, clickSequence({2, 2}, {0.5}, false)}});
    // perform reports that nothing happened, yet the fire still clears the ring and starts the
    // cooldown.
    harness.answer = false;
    harness.run({press(1, 0), press(1, 0.2), press(1, 0.4), press(2, 1.0), press(2, 1.5)});
    EXPECT_EQ(harness.fired, (std::vector<Fired> {{Action::DiscardRecording, 0.4}, {Action::NextSound, 1.5}}));
    EXPECT_TRUE(harness.confirmed.empty());

    Harness cooled({{Action::DiscardRecording, kRightThree}, {Action::NextSound, ClickPattern::middleSingle()}});
    cooled.answer = false;
    // The middle press 0.5 s after the fire is held back by the cooldown, although perform
    // returned false.
    cooled.run({press(1, 0), press(1, 0.2), press(1, 0.4), press(2, 0.9)});
    EXPECT_EQ(cooled.fired, (std::vector<Fired> {{Action::DiscardRecording, 0.4}}));

    harness.answer = true;
    // The harness's clock ended its first run at 4.5 s (1.5 s plus three quiet seconds), so this
    // timeline starts after it.
    harness.run({press(1, 5), press(1, 5.2), press(1, 5.4)});
    EXPECT_EQ(harness.confirmed, (std::vector<Action> {Action::DiscardRecording}));
}

TEST(ClickShortcuts, ArmsUsableBindingsOnlyWhileEnabledAndFollowsTheStore)
{
    Harness harness({{Action::ToggleRecording, clickSequence({1, 1}, {0.2}, true)}, // two right clicks: not usable
        {Action::ToggleZinnet, kMiddleTwice}, {Action::NextSound, ClickPattern::leftRight()}});
    int changes = 0;
    harness.matcher.onChange = [&] { ++changes; };
    // Two right clicks are too few to be usable, so only middle ×2 and the chord are armed, in
    // that order.
    ASSERT_EQ(harness.matcher.armed().size(), 2u);
    EXPECT_EQ(harness.matcher.armed()[0].first, Action::ToggleZinnet);
    EXPECT_EQ(harness.matcher.armed()[1].first, Action::NextSound);
    EXPECT_TRUE(harness.matcher.needsTapWhilePaused());

    // Store changes are compiled on the next event-loop turn, so that they see the new values.
    harness.store.setEnabled(false);
    // Right after setEnabled the old values still hold. They change only when runDue lets the
    // queued compile run.
    EXPECT_TRUE(harness.matcher.needsTapWhilePaused());
    harness.scheduler.runDue();
    EXPECT_FALSE(harness.matcher.needsTapWhilePaused());
    EXPECT_TRUE(harness.matcher.armed().empty());
    EXPECT_EQ(changes, 1);

    // While shortcuts are off, a middle ×2 fires nothing.
    harness.run({press(2, 0), press(2, 0.2)});
    EXPECT_TRUE(harness.fired.empty());

    harness.store.setEnabled(true);
    harness.scheduler.runDue();
    EXPECT_EQ(changes, 2);
    harness.store.set(std::nullopt, Action::NextSound); // toggleZinnet stays armed: no change to report
    harness.scheduler.runDue();
    EXPECT_EQ(changes, 2);
    // Removing the chord left changes at 2. Removing middle ×2 as well raises it to 3 and clears
    // needsTapWhilePaused.
    harness.store.set(std::nullopt, Action::ToggleZinnet);
    harness.scheduler.runDue();
    EXPECT_FALSE(harness.matcher.needsTapWhilePaused());
    EXPECT_EQ(changes, 3);

    // Detaching with nullptr leaves nothing armed.
    harness.matcher.attach(nullptr);
    EXPECT_TRUE(harness.matcher.armed().empty());
}

// A stored rhythm whose gaps cancel out (-1e300 and 1e300 add up to 0 s) once passed as usable, and the
// middle-click ×2 it begins with then waited 1.35e300 s for it to finish: the shorter rhythm never fired.
TEST(ClickShortcuts, StoredGapsThatCancelOutHoldNoShorterRhythmBack)
{
    // The pieces are built by hand because the damaged text must be stored before the store first
    // reads it; the harness only stores bindings through the store. Per the store's tests,
    // toggleZinnet's entry reads as damaged and, having no default rhythm, is off.
    TempDefaults temp;
    temp.writeRaw(QString::fromLatin1(ClickShortcutStore::kEnabledKey), true);
    temp.writeRaw(QString::fromLatin1(ClickShortcutStore::kBindingsKey),
        QByteArray(R"({"nextSound":{"kind":"sequence","buttons":[2,2],"gaps":[0.2],"loose":true},)"
                   R"("toggleZinnet":{"kind":"sequence","buttons":[2,2,2],"gaps":[-1e300,1e300],"loose":false}})"));
    ClickShortcutStore store(temp.defaults());
    VirtualScheduler scheduler {Harness::kStart};
    ClickShortcuts matcher {scheduler};
    std::vector<Fired> fired;
    matcher.perform = [&](Action action) {
        fired.push_back({action, scheduler.now() - Harness::kStart});
        return true;
    };
    matcher.attach(&store);

    // Two middle presses 0.2 s apart, at 1.0 and 1.2 s. nextSound must fire at the second press,
    // with no longer rhythm to wait for.
    for (const double at : {1.0, 1.2}) {
        scheduler.advance(Harness::kStart + at - scheduler.now());
        matcher.pressed(2, scheduler.now());
    }
    // Three quiet seconds would show any later or repeated fire.
    scheduler.advance(3);
    EXPECT_EQ(fired, (std::vector<Fired> {{Action::NextSound, 1.2}}));
}

namespace {

// qInstallMessageHandler takes a plain function pointer that cannot capture, so the lines are kept
// at file scope.
QStringList s_lines;

// Formats each message as the program's log would, category included.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    s_lines.append(Log::formatLine(type, context.category, message));
}

} // namespace

TEST(ClickShortcuts, LogsEachFiredAction)
{
    Harness harness(ClickShortcutStore::defaultBindings());
    s_lines.clear();
    // The harness is built before the handler goes in, so only messages from the run are
    // collected. The previous handler is put back right after the run, so later tests log as
    // before.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    harness.run({press(1, 0), press(1, 0.2), press(1, 0.4)});
    qInstallMessageHandler(previous);
    // One fire gives exactly one info line, naming the action by its stored text.
    EXPECT_EQ(s_lines, QStringList {"zinnet[shortcuts] info: Click shortcut: toggleRecording"});
}
