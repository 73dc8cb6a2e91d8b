// EventTap.cpp: the order of the feeds, the watchdogs and the wake tap.
#include "input/EventTap.h"

#include "base/Log.h"
#include "model/Runtime.h"
#include "model/Settings.h"
#include "platform/SessionEvents.h"
#include "platform/X11PointerSource.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>

namespace {

// Used only when no QGuiApplication exists, so there are no style hints to ask for the desktop's
// double-click interval and distance.
constexpr int kFallbackDoubleClickMs = 400;
constexpr double kFallbackDoubleClickDistance = 5;

// Calls `f` only when it is set, so every callback and side feed may be left empty; the arguments
// are passed through unchanged.
template <class F, class... Args>
void call(const F &f, Args &&...args)
{
    if (f)
        f(std::forward<Args>(args)...);
}

} // namespace

// Creates no source; nothing is heard until start() succeeds.
EventTap::EventTap(Scheduler &scheduler, SessionEvents *events, SourceFactory factory)
    : m_scheduler(scheduler), m_events(events), m_factory(std::move(factory))
{
}

EventTap::~EventTap()
{
    // teardown() leaves the wake tap in place, so it is retired here separately.
    teardown();
    retire(m_wakeSource);
}

EventTap::SourceFactory EventTap::x11Sources(const QByteArray &displayName)
{
    // The display name is captured by copy, and each call opens a fresh X connection. An error
    // from the open passes through as the error, and a source becomes a unique_ptr to its base.
    return [displayName]() -> Expected<std::unique_ptr<PointerSource>> {
        auto source = X11PointerSource::open(displayName);
        if (!source)
            return source.error();
        return std::unique_ptr<PointerSource>(std::move(source.value()));
    };
}

Expected<void> EventTap::checkAccess()
{
    return X11PointerSource::checkAccess();
}

unsigned EventTap::buttonsDown() const
{
    // With a source, the desktop's own answer is used. Otherwise the mask is built from m_held,
    // with bit n for raw button n. Raw numbers of 32 or more don't fit and are skipped, so held
    // {1, 3} gives 0b1010 = 10.
    if (m_source)
        return m_source->buttonsDown();
    unsigned down = 0;
    for (int raw : m_held)
        down |= raw < 32 ? 1u << raw : 0u;
    return down;
}

// Starting and stopping.

Expected<void> EventTap::start()
{
    if (m_source)
        return {};
    auto made = m_factory();
    if (!made)
        return made.error();
    m_source = std::move(made.value());
    // A new generation is taken before onBroken is wired, so a break reported by an earlier source
    // is ignored in sourceBroke().
    const quint64 generation = ++m_generation;
    PointerSource *source = m_source.get();
    // Capturing the source lets receive() read the pointer from the source that delivered the
    // event.
    source->onEvent = [this, source](const Event &event) { receive(*source, event); };
    source->onBroken = [this, generation] { sourceBroke(generation); };
    updateSelection();
    scheduleRepeating(m_watchdog, kWatchdogInterval, &EventTap::watchdog);
    scheduleRepeating(m_healthCheck, kHealthCheckInterval, &EventTap::healthCheck);
    // Reconnected at every start; teardown() disconnects them, so a re-creation never doubles
    // them.
    observeSession();
    return {};
}

void EventTap::teardown()
{
    // The timers go first, so that no check runs against a source being retired.
    m_scheduler.cancelAndClear(m_watchdog);
    m_scheduler.cancelAndClear(m_healthCheck);
    for (const QMetaObject::Connection &connection : std::as_const(m_observers))
        disconnect(connection);
    m_observers.clear();
    retire(m_source);
    m_scroll.reset();
    // Buttons held on the old source would never report their release through the new one.
    m_held.clear();
}

void EventTap::recreate(const QString &reason)
{
    // A delayed re-creation that arrives after a teardown does nothing.
    if (!m_source)
        return;
    qCWarning(lcTap, "Re-creating the event tap: %s", qUtf8Printable(reason));
    teardown();
    const Expected<void> started = start();
    if (started)
        return;
    qCCritical(lcTap, "Could not re-create the event tap after %s", qUtf8Printable(reason));
    qCWarning(lcTap, "%s", qUtf8Printable(started.error().message));
    // After a failed start m_source stays empty, so hasTap() is false until the application calls
    // start() again.
    call(onTapLost, started.error());
}

void EventTap::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_scroll.reset();
    if (!active)
        m_held.clear();
    updateSelection();
    // armWake() also refuses to create a wake tap while inactive.
    if (!active)
        disarmWake();
}

unsigned EventTap::wantedSelection() const
{
    if (!m_active)
        return PointerSource::Nothing;
    // Movement only matters while a button is held (drags), so an idle pointer wakes nobody.
    return PointerSource::Buttons | (m_held.empty() ? 0u : unsigned(PointerSource::Motion));
}

void EventTap::updateSelection()
{
    // The selection is changed only when it differs, so the repeating watchdog does not reselect
    // on every tick.
    if (m_source && m_source->selection() != wantedSelection())
        m_source->select(wantedSelection());
}

void EventTap::retire(std::unique_ptr<PointerSource> &source)
{
    if (!source)
        return;
    // The source is switched off and its callbacks are cleared before ownership is dropped, so it
    // can send nothing more to this tap. deleteLater lets a source be retired from inside its own
    // callback.
    source->select(PointerSource::Nothing);
    source->onEvent = nullptr;
    source->onBroken = nullptr;
    source.release()->deleteLater();
}

// Events.

void EventTap::receive(PointerSource &source, const Event &event)
{
    switch (event.kind) {
    case Event::Kind::Press:
        noteDelivery();
        press(source, event);
        break;
    case Event::Kind::Release:
        noteDelivery();
        release(source, event);
        break;
    case Event::Kind::Motion:
        // Motion with no button held is dropped and does not count as a delivery.
        if (!m_held.empty()) {
            noteDelivery();
            drag(source);
        }
        break;
    case Event::Kind::WheelNotch:
        noteDelivery();
        scrollNotch(source);
        break;
    case Event::Kind::SmoothScroll:
        noteDelivery();
        // A notch plays only when the accumulator reports that enough points have built up;
        // trackpadPoints() sets that amount.
        if (m_scroll.addIncrements(event.increments, trackpadPoints()))
            scrollNotch(source);
        break;
    }
}

void EventTap::noteDelivery()
{
    if (m_hasDelivered)
        return;
    m_hasDelivered = true;
    // It runs before the event is handled, because noteDelivery() comes first in each case of
    // receive().
    call(onFirstDelivery);
}

void EventTap::press(PointerSource &source, const Event &event)
{
    m_held.insert(event.rawButton);
    // The button is added before the selection is updated, so Motion is selected from the first
    // held button on.
    updateSelection();
    const QPointF at = source.pointer();
    const Button button = buttonForRawNumber(event.rawButton);

    const std::optional<quint64> serialBefore = pressSerial ? pressSerial() : std::nullopt;
    call(onInput, Input::press(button, at));
    // The routing plays the press inside onInput, which moves the engine's counter on; an engine that
    // went away meanwhile had played it.
    bool heard = false;
    if (serialBefore) {
        const std::optional<quint64> serialAfter = pressSerial ? pressSerial() : std::nullopt;
        // The serial is compared before and after routing. With no engine before, the press is not
        // heard. If the engine vanished meanwhile, it is heard. Otherwise it is heard when the
        // serial moved, as from 41 to 42.
        heard = !serialAfter || *serialAfter != *serialBefore;
    }

    int interval = kFallbackDoubleClickMs;
    double distance = kFallbackDoubleClickDistance;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    }
    // The counter's result is the number of this click in a run; the moments treat 2 as a double
    // click.
    const int clickCount = m_clicks.press(event.rawButton, at, event.time, interval, distance);

    call(onMomentsPressed, button, at, clickCount, heard);
    call(onStatsPressed, button, at, clickCount);
    call(onTrackButton, event.rawButton, true, at);
    // The shortcut matcher gets the scheduler's clock rather than event.time.
    call(onShortcutPressed, event.rawButton, m_scheduler.now());
}

void EventTap::release(PointerSource &source, const Event &event)
{
    m_held.erase(event.rawButton);
    // Removing the button first lets Motion be deselected when the last button goes up.
    updateSelection();
    const QPointF at = source.pointer();
    const Button button = buttonForRawNumber(event.rawButton);
    call(onInput, Input::release(button, at));
    call(onMomentsCancel, button);
    call(onStatsReleased, button);
    call(onTrackButton, event.rawButton, false, at);
    call(onShortcutReleased, event.rawButton);
}

void EventTap::drag(PointerSource &source)
{
    // With several buttons down the drag belongs to the lowest: left, then right, then the others.
    const Button button = buttonForRawNumber(*m_held.begin());
    const QPointF at = source.pointer();
    call(onMomentsDragged, button, at);
    call(onStatsDragged, button, at);
}

void EventTap::scrollNotch(PointerSource &source)
{
    const QPointF at = source.pointer();
    call(onInput, Input::scrollNotch(at));
    if (statsIsCounting && statsIsCounting())
        call(onStatsScrollNotch);
}

double EventTap::trackpadPoints() const
{
    const Settings *settings = Runtime::settings();
    // The setting is clamped to 30 through 150, so 200 becomes 150; without settings the default
    // of 70 is used.
    return settings ? std::clamp(settings->trackpadPoints(), 30.0, 150.0) : kDefaultTrackpadPoints;
}

// Keeping the tap alive.

void EventTap::scheduleRepeating(Scheduler::TaskId &task, double interval, void (EventTap::*check)())
{
    // `task` refers to m_watchdog or m_healthCheck, a member that lives as long as the tap.
    task = m_scheduler.after(interval, this, [this, &task, interval, check] {
        // Cleared before the check runs. A re-creation inside the check schedules a fresh task,
        // and the nonzero id then stops a second chain. A teardown with no restart leaves m_source
        // empty, which ends the chain.
        task = 0;
        (this->*check)();
        // A check that re-created the tap has scheduled the next one already.
        if (m_source && !task)
            scheduleRepeating(task, interval, check);
    });
}

void EventTap::watchdog()
{
    if (!m_source)
        return;
    // Handles anything the socket did not report (a closed connection shows up here too).
    m_source->poll();
    // Brings the selection back in line if the source reports a different one.
    updateSelection();
}

void EventTap::healthCheck()
{
    if (!m_source)
        return;
    switch (m_source->check()) {
    case PointerSource::Health::Fine:
        return;
    case PointerSource::Health::Broken:
        recreate(QStringLiteral("the tap is no longer valid"));
        return;
    case PointerSource::Health::SelectionLost:
        // Inactive, nothing is wanted, so a lost selection does not matter.
        if (!m_active)
            return;
        m_source->select(wantedSelection());
        // The source is reselected once and checked again; only a second failure rebuilds the tap.
        if (m_source->check() != PointerSource::Health::Fine)
            recreate(QStringLiteral("the X server keeps the tap switched off"));
        return;
    }
}

void EventTap::observeSession()
{
    if (!m_events)
        return;
    const auto on = [this](void (SessionEvents::*signal)(), const QString &reason) {
        // The connection is stored so that teardown() can cut it.
        m_observers.append(connect(m_events, signal, this, [this, reason] { scheduleRecreate(reason); }));
    };
    on(&SessionEvents::wokeFromSleep, QStringLiteral("woke from sleep"));
    on(&SessionEvents::sessionBecameActive, QStringLiteral("session became active"));
    on(&SessionEvents::displaysChanged, QStringLiteral("displays changed"));
}

void EventTap::scheduleRecreate(const QString &reason)
{
    // The task id is not kept, so teardown() doesn't cancel it. Each signal schedules its own
    // re-creation, and recreate() does nothing without a tap.
    m_scheduler.after(kRecreateDelay, this, [this, reason] { recreate(reason); });
}

void EventTap::sourceBroke(quint64 generation)
{
    // Not inside the source's own callback: the next turn rebuilds it.
    m_scheduler.after(0, this, [this, generation] {
        // A source rebuilt since the break carries a newer generation, so this stale report is
        // dropped.
        if (m_source && generation == m_generation)
            recreate(QStringLiteral("the tap is no longer valid"));
    });
}

// The wake tap.

void EventTap::armWake(std::function<void()> onWake)
{
    // The callback is stored even when no wake tap is made, and it is replaced by each call.
    m_onWake = std::move(onWake);
    // An existing wake tap is kept rather than doubled.
    if (m_wakeSource || !m_source || !m_active)
        return;
    auto made = m_factory();
    if (!made) {
        qCCritical(lcTap, "Could not create the wake tap");
        return;
    }
    m_wakeSource = std::move(made.value());
    m_wakeSource->onEvent = [this](const Event &event) {
        if (event.kind == Event::Kind::Motion)
            wakeFired();
    };
    m_wakeSource->onBroken = [this] { wakeSourceBroke(); };
    // Only movement is selected, and onEvent also ignores any other kind of event.
    m_wakeSource->select(PointerSource::Motion);
}

void EventTap::disarmWake()
{
    m_onWake = nullptr;
    retire(m_wakeSource);
}

void EventTap::wakeFired()
{
    if (!m_wakeSource)
        return;
    // The callback is moved out and the wake tap retired before the call. A callback that calls
    // armWake() can then store its new callback and create a new tap without either being
    // overwritten.
    std::function<void()> onWake = std::move(m_onWake);
    m_onWake = nullptr;
    retire(m_wakeSource); // reports one movement only
    call(onWake);
}

void EventTap::wakeSourceBroke()
{
    retire(m_wakeSource);
    // Armed again on the next turn, with the callback still stored.
    m_scheduler.after(0, this, [this] {
        // The callback is passed as a copy because armWake() moves its argument into m_onWake. The
        // retry is skipped if the wake was disarmed or a tap was made meanwhile.
        if (m_onWake && !m_wakeSource)
            armWake(std::function<void()>(m_onWake));
    });
}
