// StatsPane.h: the Stats tab: a header with the Clicks / Recording switch and the share button, the paused
// note while clicks aren't counted, the chosen section (Clicks with the tray group, or Recording), and the
// "Your data" group under both. While on screen it counts as one watcher of the insights, so they stay
// current. Drawn for a still picture (the context's isSnapshot) it lays its content out at natural height
// without scrolling, cut at the pane's bottom, and ignores the pointer. Built afresh each time the tab is
// chosen. Main thread only.
#pragma once

#include "settings-ui/PaneScrollArea.h"
#include "stats/InsightWatch.h"

#include <functional>

struct SettingsContext;
class ClickStats;
class ClicksStats;
class DataGroup;
class MenuBarGroup;
class RecordingStats;
class SecondaryButton;
class SectionTitle;
class SegmentedControl;
class Settings;
class StatsNote;

class StatsPane : public PaneScrollArea
{
    Q_OBJECT

public:
    enum class Section {
        Clicks,
        Recording,
    };

    // The context's model must hold the statistics.
    explicit StatsPane(const SettingsContext &context, QWidget *parent = nullptr);

    Section section() const { return m_section; }
    void setSection(Section section, bool animated = false);

    SegmentedControl *sectionSwitch() const { return m_switch; }
    SecondaryButton *shareButton() const { return m_share; }
    StatsNote *pausedNote() const { return m_paused; }
    QWidget *clicksPlace() const { return m_clicks; }
    ClicksStats *clicksSection() const { return m_clicksSection; }
    QWidget *recordingPlace() const { return m_recording; }
    RecordingStats *recordingSection() const { return m_recordingSection; }
    MenuBarGroup *menuBarGroup() const { return m_menuBar; }
    DataGroup *dataGroup() const { return m_data; }
    bool isSnapshot() const { return m_snapshot; }

    // `piece` in a holder that keeps `gap` points of extra room above it.
    static QWidget *withRoomAbove(int gap, QWidget *piece);

    // Opens the share sheet for the section shown; the share button shows only once it is set.
    void setShareAction(std::function<void(Section)> share);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();

    ClickStats &m_stats;
    Settings &m_settings;
    bool m_snapshot;
    Section m_section = Section::Clicks;
    InsightWatch m_watch {m_stats};
    // The window keeps the pane once opened: while it is hidden again, changes only mark it out of date, so
    // counting clicks does not rebuild a view nobody sees; it catches up when shown.
    bool m_wasShown = false;
    bool m_stale = false;
    std::function<void(Section)> m_shareAction;
    SegmentedControl *m_switch;
    SecondaryButton *m_share;
    StatsNote *m_paused;
    QWidget *m_clicks;
    ClicksStats *m_clicksSection;
    QWidget *m_recording;
    RecordingStats *m_recordingSection;
    MenuBarGroup *m_menuBar;
    DataGroup *m_data;
};
