// ClickShortcuts.h: the click-shortcut matcher. The event tap hands it every press (raw button number and
// the time on the monotonic clock) and every release; it keeps the last eight presses in a ring, tests them
// against the armed rhythms of the attached store, lets a longer armed rhythm finish before a shorter one
// fires, and hands the winner to `perform`. The application owns one and installs it as shared(); main
// thread only, timers through the Scheduler.
#pragma once

#include "base/Scheduler.h"
#include "input/ClickPattern.h"
#include "input/ClickShortcutAction.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class ClickShortcutStore;

class ClickShortcuts : public QObject
{
    Q_OBJECT

public:
    using Armed = std::vector<std::pair<ClickShortcutAction, ClickPattern>>;

    // `scheduler` times the delayed fire and must outlive the matcher.
    explicit ClickShortcuts(Scheduler &scheduler, QObject *parent = nullptr);
    ~ClickShortcuts() override;

    // The matcher the application installed, or none.
    static ClickShortcuts *shared();
    static void setShared(ClickShortcuts *matcher);

    // Runs a fired action and answers whether something happened; false while unset.
    std::function<bool(ClickShortcutAction)> perform;
    // Called when needsTapWhilePaused() changes; the application re-applies its settings then.
    std::function<void()> onChange;
    // Called after `perform` answered true, to confirm the action next to the pointer (the indicator
    // works out its message from the action and the new state).
    std::function<void(ClickShortcutAction)> onConfirm;

    // An armed rhythm switches the clicks on or off, so the tap must keep listening while they are off.
    bool needsTapWhilePaused() const;
    // The rhythms that can fire, in action order.
    const Armed &armed() const { return m_armed; }
    bool isSuspended() const { return m_isSuspended; }
    bool hasPendingFire() const { return m_scheduler.isPending(m_pending); }

    // Follows `store` (none detaches): recompiles now and on the next event-loop turn after each of its
    // changes, so that it sees the new values. The store must outlive the matcher or be detached first.
    void attach(ClickShortcutStore *store);
    // While suspended (the pattern recorder is capturing) presses are ignored altogether.
    void setSuspended(bool suspended);

    // A press of raw button `button` at `time` (seconds on the monotonic clock).
    void pressed(int button, double time);
    // A release of raw button `button`; recorded even while nothing is armed or the matcher is suspended.
    void released(int button);

private:
    struct Press
    {
        std::int8_t button = -1;
        double time = kClearedTime;
    };
    static constexpr double kClearedTime = -1000;
    static constexpr int kRingSize = 8;
    static constexpr int kTrackedButtons = 5; // left, right, middle, back, forward

    void compile();
    const Press &newest(int back) const { return m_ring[size_t((m_head - back + kRingSize) % kRingSize)]; }
    bool matches(const ClickPattern &pattern, double time) const;
    bool matchesSequence(const ClickPattern &pattern, double time) const;
    bool matchesChord(double time) const;
    double waitForLonger(const ClickPattern &winner) const;
    void fire(ClickShortcutAction action);

    Scheduler &m_scheduler;
    bool m_isSuspended = false;
    std::array<Press, kRingSize> m_ring {};
    int m_head = 0;
    std::array<double, kTrackedButtons> m_down {-1, -1, -1, -1, -1};
    Armed m_armed;
    double m_cooldownUntil = 0;
    Scheduler::TaskId m_pending = 0;
    QPointer<ClickShortcutStore> m_store;
    QMetaObject::Connection m_subscription;
};
