// EventTap.h: the program's only source of desktop mouse input. It listens to every press, release,
// drag and scroll of the desktop through a pointer source (XInput 2 on its own X connection), turns
// each into an Input for the application's routing, and then feeds the same event to the moments, the
// statistics, the pointer track and the click-shortcut matcher, in that order. It keeps itself alive:
// a watchdog and a health check look after the connection, a broken connection is rebuilt at once, and
// waking from sleep, a session that becomes active again and changed displays rebuild it a second
// later. A one-shot wake tap reports the first pointer movement so that a sleeping sound engine wakes.
// Owned by the application; main thread only.
#pragma once

#include "base/Expected.h"
#include "base/Scheduler.h"
#include "input/ClickCounter.h"
#include "input/Input.h"
#include "input/ScrollAccumulator.h"
#include "model/Button.h"
#include "platform/PointerSource.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class SessionEvents;

class EventTap : public QObject
{
    Q_OBJECT

public:
    using Input = ::Input;
    using Button = ::Button;
    // Makes a pointer source, or says why there can be none. Called at every start and for the wake tap.
    using SourceFactory = std::function<Expected<std::unique_ptr<PointerSource>>()>;

    static constexpr double kWatchdogInterval = 3.0;
    static constexpr double kHealthCheckInterval = 60.0;
    static constexpr double kRecreateDelay = 1.0; // after waking, a session change or a display change
    static constexpr double kDefaultTrackpadPoints = 70.0;

    // Sources on the X display `displayName` (empty: the environment's DISPLAY).
    static SourceFactory x11Sources(const QByteArray &displayName = {});

    // `scheduler` runs the checks and gives the time; `events` (may be null) tells of sleep, session and
    // display changes. Both must outlive the tap.
    explicit EventTap(Scheduler &scheduler, SessionEvents *events = nullptr, SourceFactory factory = x11Sources());
    ~EventTap() override;

    // The input-access check: whether clicks can be heard in this session at all (an X11 display with
    // XInput 2.2 is reachable). The error says clicks can't be heard, and why.
    static Expected<void> checkAccess();

    bool isActive() const { return m_active; }
    // A main tap exists (start() succeeded and no teardown since).
    bool hasTap() const { return m_source != nullptr; }
    // At least one real event arrived since the application last cleared this.
    bool hasDelivered() const { return m_hasDelivered; }
    void clearDelivered() { m_hasDelivered = false; }
    bool isWakeArmed() const { return m_wakeSource != nullptr; }
    // The buttons down now as the desktop says (bit n: raw button n), for the hold check of moments;
    // without a tap, the buttons the tap last heard go down and not up.
    unsigned buttonsDown() const;
    // Touchpad scrolling not yet turned into a notch, in points.
    double scrollAccumulator() const { return m_scroll.points(); }

    // Creates the main tap, its timers and its observers. With a tap already there it changes nothing
    // and succeeds. When no tap can be made it changes nothing and returns why (nothing is logged).
    Expected<void> start();
    // Enables or disables the tap (the master switch, or a click shortcut that must stay heard). A
    // change forgets partial scrolling; switching off also removes the wake tap.
    void setActive(bool active);
    // Removes the main tap, its timers and observers, and forgets partial scrolling. The wake tap, the
    // callbacks, isActive and hasDelivered stay.
    void teardown();
    // Tears the tap down and starts it again, logging why; nothing without a tap.
    void recreate(const QString &reason);
    // Stores `onWake` (replacing an earlier one) and, while an active main tap exists, creates the wake
    // tap, which calls it once at the next pointer movement and then goes away.
    void armWake(std::function<void()> onWake);
    void disarmWake();

    // The application's routing; first to see every press, release and scroll notch.
    std::function<void(const Input &)> onInput;
    // The first real event since hasDelivered was cleared, before that event's own handling.
    std::function<void()> onFirstDelivery;
    // A re-creation failed: the tap is gone and clicks can't be heard until the application starts it
    // again. Carries the reason for the user.
    std::function<void(const Error &)> onTapLost;
    // The sound engine's press counter, none without an engine: tells whether the routing played a press.
    std::function<std::optional<quint64>()> pressSerial;

    // Side feeds, each called whether or not onInput is set; unset ones are skipped.
    std::function<void(Button, QPointF, int clickCount, bool heard)> onMomentsPressed;
    std::function<void(Button, QPointF)> onMomentsDragged;
    std::function<void(Button)> onMomentsCancel;
    std::function<void(Button, QPointF, int clickCount)> onStatsPressed;
    std::function<void(Button, QPointF)> onStatsDragged;
    std::function<void(Button)> onStatsReleased;
    // Scroll notches are counted only while this answers true: onStatsScrollNotch records one scroll
    // (no application, no sound, now) and schedules the statistics' refresh.
    std::function<bool()> statsIsCounting;
    std::function<void()> onStatsScrollNotch;
    std::function<void(int rawButton, bool down, QPointF)> onTrackButton;
    std::function<void(int rawButton, double time)> onShortcutPressed; // time: the scheduler's clock
    std::function<void(int rawButton)> onShortcutReleased;

private:
    using Event = PointerSource::Event;

    unsigned wantedSelection() const;
    void updateSelection();
    void receive(PointerSource &source, const Event &event);
    void noteDelivery();
    void press(PointerSource &source, const Event &event);
    void release(PointerSource &source, const Event &event);
    void drag(PointerSource &source);
    void scrollNotch(PointerSource &source);
    double trackpadPoints() const;

    // Runs `check` every `interval` seconds while a tap exists; `task` holds the pending call.
    void scheduleRepeating(Scheduler::TaskId &task, double interval, void (EventTap::*check)());
    void watchdog();
    void healthCheck();
    void observeSession();
    void scheduleRecreate(const QString &reason);
    void sourceBroke(quint64 generation);
    void wakeFired();
    void wakeSourceBroke();
    // Switches a source off at once and deletes it on a later turn of the event loop, so that a source
    // can be retired from inside its own callback.
    static void retire(std::unique_ptr<PointerSource> &source);

    Scheduler &m_scheduler;
    SessionEvents *m_events;
    SourceFactory m_factory;
    std::unique_ptr<PointerSource> m_source;
    std::unique_ptr<PointerSource> m_wakeSource;
    quint64 m_generation = 0; // counts main taps, so that late news of an old one is ignored
    bool m_active = true;
    bool m_hasDelivered = false;
    std::function<void()> m_onWake;
    Scheduler::TaskId m_watchdog = 0;
    Scheduler::TaskId m_healthCheck = 0;
    QList<QMetaObject::Connection> m_observers;
    ScrollAccumulator m_scroll;
    ClickCounter m_clicks;
    std::set<int> m_held; // raw numbers of the buttons down, for drags
};
