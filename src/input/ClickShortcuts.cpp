// ClickShortcuts.cpp: matching the ring of recent presses against the armed rhythms.
#include "input/ClickShortcuts.h"

#include "base/Log.h"
#include "input/ClickShortcutStore.h"

#include <algorithm>
#include <cmath>

namespace {

// A QPointer, so shared() gives null once the installed matcher is destroyed.
QPointer<ClickShortcuts> s_shared;

// Press times arrive as large numbers (seconds since boot), so a gap the user clicked as exactly 0.13 s can
// come out a hair short; this slack keeps the inclusive limits below inclusive in practice.
constexpr double kSlack = 1e-9;

// These limits are compared against press times in seconds. Each inclusive limit gets kSlack
// added.
constexpr double kWindow = 1.5; // the whole rhythm lies within this many seconds
constexpr double kMinimumPause = 0.45; // quiet before a rhythm at least this long
constexpr double kPauseFactor = 1.4; // ... and at least this times the rhythm's largest gap
constexpr double kLooseMinimumGap = 0.02; // presses closer than this are a bounce, not a rhythm
constexpr double kLooseMaximumGap = 0.35;
constexpr double kStrictTolerance = 0.35; // share of a recorded gap
constexpr double kStrictMinimumTolerance = 0.07;
// The other chord button must have gone down at most this long before the current press.
constexpr double kChordWindow = 0.3;
// After a fire, presses are still recorded but nothing is matched until this long past the firing
// press.
constexpr double kCooldown = 0.6;

} // namespace

ClickShortcuts::ClickShortcuts(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

ClickShortcuts::~ClickShortcuts()
{
    // Cancelling here keeps a delayed fire from running after the matcher is gone.
    m_scheduler.cancel(m_pending);
}

ClickShortcuts *ClickShortcuts::shared()
{
    return s_shared.data();
}

void ClickShortcuts::setShared(ClickShortcuts *matcher)
{
    s_shared = matcher;
}

bool ClickShortcuts::needsTapWhilePaused() const
{
    // This is true exactly when a ToggleZinnet rhythm is armed. compile() reports a change in it
    // through onChange.
    return std::any_of(m_armed.begin(), m_armed.end(),
        [](const auto &pair) { return pair.first == ClickShortcutAction::ToggleZinnet; });
}

void ClickShortcuts::attach(ClickShortcutStore *store)
{
    // Dropping the old connection keeps a previous store's changes from recompiling this matcher.
    disconnect(m_subscription);
    m_store = store;
    if (store) {
        // On a change the recompile is scheduled rather than run inside the signal.
        m_subscription = connect(
            store, &ClickShortcutStore::changed, this, [this] { m_scheduler.after(0, this, [this] { compile(); }); });
    }
    // The matcher compiles at once so the armed list reflects the new store now. A null store
    // leaves nothing armed.
    compile();
}

void ClickShortcuts::setSuspended(bool suspended)
{
    m_isSuspended = suspended;
}

void ClickShortcuts::compile()
{
    const bool neededTap = needsTapWhilePaused();
    Armed armed;
    // A disabled or missing store arms nothing. Rhythms for which problem() reports anything are
    // skipped, and the armed list follows action order.
    if (m_store && m_store->isEnabled()) {
        for (ClickShortcutAction action : kAllClickShortcutActions) {
            const auto bound = m_store->bindings().find(action);
            if (bound != m_store->bindings().end() && !bound->second.problem())
                armed.emplace_back(action, bound->second);
        }
    }
    m_armed = std::move(armed);
    // onChange fires only when ToggleZinnet goes from armed to unarmed or back.
    if (needsTapWhilePaused() != neededTap && onChange)
        onChange();
}

void ClickShortcuts::pressed(int button, double time)
{
    // With nothing armed, or while suspended, presses are not even recorded in the ring.
    if (m_armed.empty() || m_isSuspended)
        return;
    // A new press cancels any fire that was waiting for a longer rhythm. The longer rhythm either
    // matches on this press or the shorter one is dropped.
    m_scheduler.cancelAndClear(m_pending);

    m_head = (m_head + 1) % kRingSize;
    m_ring[size_t(m_head)] = {std::int8_t(std::clamp(button, -128, 127)), time};
    if (button >= 0 && button < kTrackedButtons)
        m_down[size_t(button)] = time;
    // During the cooldown the press is kept in the ring and m_down, but it cannot trigger
    // anything.
    if (time < m_cooldownUntil)
        return;

    const std::pair<ClickShortcutAction, ClickPattern> *winner = nullptr;
    for (const auto &pair : m_armed) {
        if (!matches(pair.second, time))
            continue;
        // The rhythm with the most presses wins. On a tie, the earlier one in action order stays.
        if (!winner || pair.second.buttons.size() > winner->second.buttons.size())
            winner = &pair;
    }
    if (!winner)
        return;

    const ClickShortcutAction action = winner->first;
    // Worked wait: if middle-click wins while middle-click ×2 with a 0.2 s gap is armed, the fire
    // waits 0.2 × 1.35 + 0.07 = 0.34 s for the second press.
    const double wait = waitForLonger(winner->second);
    if (wait <= 0)
        fire(action);
    else
        m_pending = m_scheduler.after(wait, this, [this, action] { fire(action); });
}

void ClickShortcuts::released(int button)
{
    if (button >= 0 && button < kTrackedButtons)
        m_down[size_t(button)] = -1;
}

bool ClickShortcuts::matches(const ClickPattern &pattern, double time) const
{
    return pattern.kind == ClickPattern::Kind::Chord ? matchesChord(time) : matchesSequence(pattern, time);
}

bool ClickShortcuts::matchesSequence(const ClickPattern &pattern, double time) const
{
    const int count = int(pattern.buttons.size());
    // The limit leaves room for newest(count), the press before the rhythm, in the ring.
    if (count < 1 || count >= kRingSize)
        return false;
    // The window is newest(count - 1) (its first press) to newest(0); newest(count) came before it.
    const Press &first = newest(count - 1);
    // The first press of the rhythm must lie within kWindow of the current press.
    if (time - first.time > kWindow + kSlack)
        return false;

    const Press &before = newest(count);
    const double largestGap = pattern.gaps.empty() ? 0 : *std::max_element(pattern.gaps.begin(), pattern.gaps.end());
    // Worked pause: a largest gap of 0.5 needs 0.7 s of quiet, and a largest gap of 0.2 needs
    // max(0.28, 0.45) = 0.45 s. A cleared slot before the rhythm always passes.
    const double pause = std::max(kPauseFactor * largestGap, kMinimumPause);
    if (before.time != kClearedTime && first.time - before.time < pause - kSlack)
        return false;

    // Buttons are compared from the rhythm's oldest press to its newest.
    for (int i = 0; i < count; ++i)
        if (newest(count - 1 - i).button != pattern.buttons[size_t(i)])
            return false;

    for (int i = 0; i + 1 < count; ++i) {
        // This is the time from press i to press i + 1 of the rhythm.
        const double gap = newest(count - 2 - i).time - newest(count - 1 - i).time;
        if (pattern.loose) {
            // In loose mode every gap must fall in (0.02, 0.35] s, give or take kSlack.
            if (gap <= kLooseMinimumGap + kSlack || gap > kLooseMaximumGap + kSlack)
                return false;
        } else {
            // A strict pattern with too few gaps never matches.
            if (size_t(i) >= pattern.gaps.size())
                return false;
            const double expected = pattern.gaps[size_t(i)];
            // Worked tolerance: an expected 0.2 s allows ±0.07, so 0.13 to 0.27 s. An expected 1.0
            // s allows ±0.35, so 0.65 to 1.35 s.
            if (std::abs(gap - expected) > std::max(kStrictTolerance * expected, kStrictMinimumTolerance) + kSlack)
                return false;
        }
    }
    return true;
}

bool ClickShortcuts::matchesChord(double time) const
{
    // Every chord means left and right together, in either order, whatever buttons it lists.
    const int button = newest(0).button;
    if (button != 0 && button != 1)
        return false;
    // The index 1 - button picks the other of left and right. released() sets its entry to -1, and
    // the test below refuses that.
    const double otherDown = m_down[size_t(1 - button)];
    return otherDown >= 0 && time - otherDown <= kChordWindow + kSlack;
}

double ClickShortcuts::waitForLonger(const ClickPattern &winner) const
{
    // A chord never waits for a longer rhythm.
    if (winner.kind == ClickPattern::Kind::Chord)
        return 0;
    const size_t count = winner.buttons.size();
    double wait = 0;
    for (const auto &[action, longer] : m_armed) {
        // Only longer sequences whose presses begin with the winner's presses can hold back the
        // fire.
        if (longer.kind != ClickPattern::Kind::Sequence || longer.buttons.size() <= count
            || !std::equal(winner.buttons.begin(), winner.buttons.end(), longer.buttons.begin()))
            continue;
        if (longer.loose)
            wait = std::max(wait, kLooseMaximumGap);
        else if (count >= 1 && count - 1 < longer.gaps.size())
            wait = std::max(wait, longer.gaps[count - 1] * 1.35 + 0.07);
    }
    return wait;
}

void ClickShortcuts::fire(ClickShortcutAction action)
{
    m_scheduler.cancelAndClear(m_pending);
    // The cooldown counts from the last press, not from when a delayed fire runs.
    m_cooldownUntil = newest(0).time + kCooldown;
    // The ring is emptied so the presses that fired cannot also start or finish another rhythm.
    m_ring.fill(Press {});
    const QString text = ClickShortcutActions::storedText(action);
    qCInfo(lcShortcuts, "Click shortcut: %s", qUtf8Printable(text));
    // onConfirm runs only when perform is set and reports success.
    if (perform && perform(action) && onConfirm)
        onConfirm(action);
}
