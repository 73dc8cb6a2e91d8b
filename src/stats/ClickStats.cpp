// ClickStats.cpp: counting the tap's events, timing a recording's applications, coalesced refreshes.
#include "stats/ClickStats.h"

#include "base/Scheduler.h"
#include "model/Runtime.h"
#include "model/Settings.h"
#include "stats/StatsFile.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// This pointer is non-owning; the destructor clears it when it points at the instance being
// destroyed.
ClickStats *s_shared = nullptr;

// A press becomes a drag once the pointer is this far (points) from where it went down.
constexpr double kDragDistance = 10;
// The longest drag time one press adds, in seconds.
constexpr double kLongestDrag = 600;
// How long counted events gather before the summary is rebuilt.
constexpr double kRefreshDelay = 0.5;
// Chart days of the published summary.
constexpr int kSummaryDays = 14;

// Any button other than left or right is counted as Other.
StatsKind kindOf(Button button)
{
    switch (button) {
    case Button::Left:
        return StatsKind::Left;
    case Button::Right:
        return StatsKind::Right;
    case Button::Other:
        break;
    }
    return StatsKind::Other;
}

} // namespace

QString ClickStats::ownAppID()
{
    return QStringLiteral("app.zinnet.Zinnet");
}

QString ClickStats::liveFileURL()
{
    return StatsFile::defaultPath();
}

ClickStats *ClickStats::shared()
{
    return s_shared;
}

void ClickStats::setShared(ClickStats *stats)
{
    s_shared = stats;
}

// The summary is built at construction, so a reader of the summary has current counts before the
// first refresh.
ClickStats::ClickStats(
    std::unique_ptr<StatsStore> store, Scheduler &scheduler, std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_scheduler(scheduler)
    , m_now(std::move(now))
    , m_summary(m_store->summary(m_now(), kSummaryDays))
{
    // The store calls from its save thread too; the signal goes out from the main thread's event loop.
    m_store->setSaveListener([this] {
        // A queued call with this as its context brings the signal onto the main thread. If the
        // object is gone, Qt drops the call.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT saveStateChanged(); }, Qt::QueuedConnection);
    });
}

ClickStats::~ClickStats()
{
    // The listener is cleared first, so the save thread stops queuing calls into an object being
    // destroyed.
    m_store->setSaveListener({});
    m_scheduler.cancel(m_refreshTask);
    m_scheduler.cancel(m_midnightTask);
    if (s_shared == this)
        s_shared = nullptr;
}

void ClickStats::start()
{
    // start() can be called more than once. The midnight task begins only here, and
    // calendarChanged reschedules it only once started.
    if (m_started)
        return;
    m_started = true;
    scheduleMidnight();
}

void ClickStats::setFrontmostApp(const std::optional<QString> &app)
{
    // On a real change, the old app's time is closed and the new app's timing begins, but only
    // during a recording.
    if (app == m_frontmostApp)
        return;
    m_frontmostApp = app;
    recordingAppChanged(false);
}

void ClickStats::setRecording(bool recording)
{
    if (m_recordingState == recording)
        return;
    m_recordingState = recording;
    if (recording) {
        RecordingTally tally;
        // Time spent in this application itself is never credited to any app.
        if (m_frontmostApp != ownAppID())
            tally.app = m_frontmostApp;
        tally.appSince = m_now();
        m_recording = tally;
    } else {
        recordingAppChanged(true);
    }
}

void ClickStats::pressed(Button button, QPointF location, int clickCount)
{
    // While not counting, the press is dropped, so a later move or release for this button finds
    // nothing.
    if (!counting()) {
        m_presses.erase(button);
        return;
    }
    m_presses[button] = Press {location, m_scheduler.now(), false};
    // The right button uses its own sound when one is set, and falls back to the general sound
    // otherwise.
    const std::optional<QString> &sound = button == Button::Right && rightSoundID ? rightSoundID : soundID;
    const QDateTime now = m_now();
    m_store->record(kindOf(button), 1, m_frontmostApp, sound, now);
    // The second press of a double-click counts one double; a triple click's third press adds none.
    if (clickCount == 2)
        m_store->record(StatsKind::Doubles, 1, std::nullopt, std::nullopt, now);
    // During a recording, the click also counts toward that recording's tally.
    if (m_recording)
        StatsSum::addTo(m_recording->clicks, 1);
    scheduleRefresh();
}

void ClickStats::dragged(Button button, QPointF location)
{
    const auto found = m_presses.find(button);
    // Only the first crossing of the drag distance counts; later moves of the same press are
    // ignored.
    if (found == m_presses.end() || found->second.dragged)
        return;
    if (QLineF(found->second.start, location).length() < kDragDistance)
        return;
    // The press is marked even when counting has stopped since the press, so it is never counted
    // twice.
    found->second.dragged = true;
    if (!counting())
        return;
    m_store->record(StatsKind::Drags, 1, std::nullopt, std::nullopt, m_now());
    scheduleRefresh();
}

void ClickStats::released(Button button)
{
    const auto found = m_presses.find(button);
    if (found == m_presses.end())
        return;
    const Press press = found->second;
    m_presses.erase(found);
    if (!press.dragged || !counting())
        return;
    // The held time is capped at 600 s: a 15-minute drag adds 600,000 ms. A zero or negative span
    // adds nothing.
    const double held = std::min(m_scheduler.now() - press.time, kLongestDrag);
    if (held > 0)
        m_store->record(StatsKind::DragMillis, qint64(held * 1000), std::nullopt, std::nullopt, m_now());
}

void ClickStats::scrolled()
{
    if (!counting())
        return;
    m_store->record(StatsKind::Scroll, 1, std::nullopt, std::nullopt, m_now());
    scheduleRefresh();
}

void ClickStats::recordingAppChanged(bool stop)
{
    // Nothing happens outside a recording, or after timing has stopped.
    if (!m_recording || !m_recording->appSince)
        return;
    RecordingTally &tally = *m_recording;
    const QDateTime now = m_now();
    if (tally.app)
        tally.apps[*tally.app] += double(tally.appSince->msecsTo(now)) / 1000.0;
    if (stop) {
        tally.app.reset();
        tally.appSince.reset();
        return;
    }
    tally.app = m_frontmostApp == ownAppID() ? std::nullopt : m_frontmostApp;
    tally.appSince = now;
}

void ClickStats::recordingSaved(double seconds, bool area, bool microphone)
{
    // The current app's time is closed before the tally is taken. exchange leaves no recording
    // behind, so later app changes time nothing.
    recordingAppChanged(true);
    const std::optional<RecordingTally> tally = std::exchange(m_recording, std::nullopt);

    // The three applications longest in front, each at least a second, in whole seconds.
    std::vector<std::pair<QString, double>> apps;
    if (tally) {
        for (auto it = tally->apps.cbegin(); it != tally->apps.cend(); ++it) {
            // Apps under one second are dropped. The rest are sorted longest first, and the top
            // three are kept, truncated: 12.8 s becomes 12.
            if (*it >= 1.0)
                apps.emplace_back(it.key(), *it);
        }
    }
    std::sort(apps.begin(), apps.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    StatsTally kept;
    for (std::size_t i = 0; i < apps.size() && i < 3; ++i)
        kept.insert(apps[i].first, qint64(apps[i].second));

    // The length is rounded, so 12.5 becomes 13. NaN or infinity becomes 0, and the clamp keeps
    // the conversion to qint64 in range.
    const double rounded = std::isfinite(seconds) ? std::round(seconds) : 0.0;
    const qint64 whole = qint64(std::clamp(rounded, -9.0e18, 9.0e18));
    m_store->recordRecording(whole, area, microphone, tally ? tally->clicks : 0, kept, m_now());
    // A saved recording refreshes at once instead of waiting for the coalesced refresh.
    refreshNow();
}

void ClickStats::scheduleRefresh()
{
    // Events within the 0.5 s delay share one refresh. The task clears its id first, so the next
    // event schedules anew.
    if (m_scheduler.isPending(m_refreshTask))
        return;
    m_refreshTask = m_scheduler.after(kRefreshDelay, this, [this] {
        m_refreshTask = 0;
        refreshNow();
    });
}

void ClickStats::refreshNow()
{
    StatsSummary summary = m_store->summary(m_now(), kSummaryDays);
    bool changed = false;
    // Each signal fires only on a real change. Insights are computed only while something watches
    // them, and statsChanged fires once if either part changed.
    if (!(summary == m_summary)) {
        m_summary = std::move(summary);
        Q_EMIT summaryChanged(m_summary);
        changed = true;
    }
    if (m_insightWatchers > 0)
        changed = updateInsights() || changed;
    if (changed)
        Q_EMIT statsChanged();
}

void ClickStats::refreshInsights()
{
    if (updateInsights())
        Q_EMIT statsChanged();
}

bool ClickStats::updateInsights()
{
    const Settings *settings = Runtime::settings();
    // Without settings, the default points per notch are used.
    const double pointsPerNotch = settings ? settings->trackpadPoints() : StatsInsights::kDefaultPointsPerNotch;
    const QDateTime now = m_now();
    StatsInsights insights = m_store->withData([&](const StatsData &data, const StatsCalendar &calendar) {
        return StatsInsights::compute(data, now, calendar, pointsPerNotch);
    });
    if (insights == m_insights)
        return false;
    m_insights = std::move(insights);
    Q_EMIT insightsChanged(m_insights);
    return true;
}

Expected<void> ClickStats::reset()
{
    // The store's result is returned even on failure, after the presses are cleared so a drag in
    // progress is not recorded into the new data.
    Expected<void> saved = m_store->reset();
    m_presses.clear();
    refreshNow();
    return saved;
}

void ClickStats::addInsightWatcher()
{
    ++m_insightWatchers;
}

void ClickStats::removeInsightWatcher()
{
    // The count is floored at zero, so an unmatched removal cannot make it negative.
    m_insightWatchers = std::max(0, m_insightWatchers - 1);
}

void ClickStats::calendarChanged()
{
    // The cached slots are cleared because day boundaries may have moved.
    m_store->clearSlotCache();
    refreshNow();
    if (m_started)
        scheduleMidnight();
}

void ClickStats::scheduleMidnight()
{
    m_scheduler.cancelAndClear(m_midnightTask);
    const QDateTime now = m_now();
    // The calendar is copied while inside withData, so it can be used after the store's data is
    // released.
    const StatsCalendar calendar
        = m_store->withData([](const StatsData &, const StatsCalendar &c) { return c.fixed(); });
    const std::optional<QDateTime> next = calendar.startOfDay(calendar.date(now).addDays(1));
    // A calendar that can't say when tomorrow starts is asked again in an hour.
    const double delay = next ? std::max(0.0, double(now.msecsTo(*next)) / 1000.0) : 3600.0;
    m_midnightTask = m_scheduler.after(delay, this, [this] {
        m_midnightTask = 0;
        // calendarChanged refreshes and then schedules the following midnight, so the chain
        // continues day after day.
        calendarChanged();
    });
}
