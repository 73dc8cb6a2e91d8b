// ClickStats.h: the live front of the statistics. It turns the presses, drags, releases and scroll notches
// the event tap reports, and the recordings the recorder finishes, into records of the statistics store,
// knowing which application is in front and which sound is in use; it publishes the summary for the tray
// and the statistics views (at most every half second while clicks arrive) and has the insights rebuilt
// while a view watches them. One instance, installed by AppDelegate; main thread only.
#pragma once

#include "model/Button.h"
#include "stats/StatsInsights.h"
#include "stats/StatsStore.h"
#include "stats/StatsSummary.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPointF>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class Scheduler;

class ClickStats : public QObject
{
    Q_OBJECT

public:
    // The button's press in progress.
    struct Press
    {
        QPointF start;
        double time = 0; // the scheduler's clock, seconds
        bool dragged = false;
    };
    // What a recording in progress has seen: presses, and how long each application was in front.
    struct RecordingTally
    {
        qint64 clicks = 0;
        QMap<QString, double> apps; // seconds in front
        std::optional<QString> app; // the application being timed
        std::optional<QDateTime> appSince; // none: closed, times nothing more
    };

    // The program's own application id: time with its windows in front is credited to no application.
    static QString ownAppID();
    // The statistics file.
    static QString liveFileURL();
    // The instance AppDelegate installed, or none.
    static ClickStats *shared();
    static void setShared(ClickStats *stats);

    // `now` gives the wall clock (instants of the records); press times come from the scheduler's clock.
    ClickStats(std::unique_ptr<StatsStore> store, Scheduler &scheduler, std::function<QDateTime()> now,
        QObject *parent = nullptr);
    ~ClickStats() override;

    StatsStore &store() const { return *m_store; }
    const StatsSummary &summary() const { return m_summary; }
    // The empty insights until first rebuilt.
    const StatsInsights &insights() const { return m_insights; }
    int insightWatchers() const { return m_insightWatchers; }
    std::optional<QString> frontmostApp() const { return m_frontmostApp; }
    const std::optional<RecordingTally> &recording() const { return m_recording; }

    // Whether events are counted now; nothing is counted until it is set.
    std::function<bool()> isCounting;
    std::optional<QString> soundID; // left and other buttons
    std::optional<QString> rightSoundID; // none: the right button uses soundID

    // Starts the midnight refresh. A second call does nothing.
    void start();
    // The application in front changed (none: no window, or nothing known).
    void setFrontmostApp(const std::optional<QString> &app);
    // The recorder entered or left its recording state; repeats are dropped.
    void setRecording(bool recording);

    // The event tap's feeds.
    void pressed(Button button, QPointF location, int clickCount);
    void dragged(Button button, QPointF location);
    void released(Button button);
    void scrolled();
    // A recording that was not discarded has ended.
    void recordingSaved(double seconds, bool area, bool microphone);

    // The calendar's day, the clock or the time zone changed: the next event resolves its hour afresh,
    // the summary is rebuilt at once and the next midnight is found again.
    void calendarChanged();
    // Rebuilds the summary now (and the insights while watched); publishes what changed.
    void refreshNow();
    // Rebuilds the insights now (under the store's lock, with the points per scroll notch of the live
    // settings); publishes them when they changed.
    void refreshInsights();
    // Empties the statistics (waiting for the store's save, whose failure it returns), forgets the presses in
    // progress so their drags and releases add nothing, and publishes the empty summary at once.
    Expected<void> reset();
    // A statistics view appeared or went away; never below 0.
    void addInsightWatcher();
    void removeInsightWatcher();

Q_SIGNALS:
    void summaryChanged(const StatsSummary &summary);
    void insightsChanged(const StatsInsights &insights);
    // The store's saves moved on: a change now waits for a save, or a save was tried (see
    // StatsStore::savePending and resetPending). Delivered on the main thread, after the fact.
    void saveStateChanged();
    // Once per refresh in which the summary, the insights or both changed, after both are current: for
    // views that show both and would otherwise rebuild once for each.
    void statsChanged();

private:
    bool counting() const { return isCounting && isCounting(); }
    void scheduleRefresh();
    // Rebuilds the insights and publishes them when they changed; says whether they did.
    bool updateInsights();
    void scheduleMidnight();
    void recordingAppChanged(bool stop);

    std::unique_ptr<StatsStore> m_store;
    Scheduler &m_scheduler;
    std::function<QDateTime()> m_now;
    StatsSummary m_summary;
    StatsInsights m_insights;
    std::optional<QString> m_frontmostApp;
    std::map<Button, Press> m_presses;
    std::uint64_t m_refreshTask = 0;
    std::uint64_t m_midnightTask = 0;
    int m_insightWatchers = 0;
    bool m_started = false;
    std::optional<bool> m_recordingState;
    std::optional<RecordingTally> m_recording;
};
