// StatsPane.cpp: the column of the Stats tab, its section switch and its watch over the insights.
#include "stats-ui/StatsPane.h"

#include "model/Settings.h"
#include "settings-ui/SettingsContext.h"
#include "stats-ui/ClicksStats.h"
#include "stats-ui/DataGroup.h"
#include "stats-ui/MenuBarGroup.h"
#include "stats-ui/RecordingStats.h"
#include "stats-ui/StatsNote.h"
#include "stats/ClickStats.h"
#include "theme/SecondaryButton.h"
#include "theme/SectionTitle.h"
#include "theme/SegmentedControl.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kSpacing = 10;
constexpr int kTitleGap = 16; // further above the titles of the tray and data groups

// A piece of the column that holds pieces of its own, spaced as the column is.
QWidget *place(QVBoxLayout *&layout)
{
    // Returns the holder and hands its layout back through the reference, so the caller can fill
    // it. Zero margins keep the holder from adding to the column's own margins.
    auto *holder = new QWidget;
    layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    return holder;
}


} // namespace

StatsPane::StatsPane(const SettingsContext &context, QWidget *parent)
    : PaneScrollArea(QMargins(24, 10, 24, 24), kSpacing, parent)
    , m_stats(*context.model.stats())
    , m_settings(context.model.settings())
    , m_snapshot(context.isSnapshot)
{
    // 1. The header: the section switch, room, and the share button.
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(kSpacing);
    m_switch = new SegmentedControl({QStringLiteral("Clicks"), QStringLiteral("Recording")},
        SegmentedControl::Look::Tabs);
    m_switch->setControlSize(SegmentedControl::ControlSize::Small);
    m_switch->setAccessibleName(QStringLiteral("Stats sections"));
    // Matches the initial m_section; setSection at the end of the constructor syncs the switch
    // again anyway.
    m_switch->setCurrentIndex(0);
    headerRow->addWidget(m_switch, 0, Qt::AlignVCenter);
    headerRow->addSpacing(8);
    headerRow->addStretch(1);
    m_share = new SecondaryButton(QStringLiteral("Share…"));
    m_share->setSymbol(QStringLiteral("square.and.arrow.up"));
    m_share->setToolTip(QStringLiteral("Make an image of your stats to share"));
    // Stays hidden until setShareAction supplies an action.
    m_share->setVisible(false);
    headerRow->addWidget(m_share, 0, Qt::AlignVCenter);
    addPiece(header);

    // 2. The paused note.
    m_paused = new StatsNote(QStringLiteral("pause.fill"), Theme::text(Theme::TextRole::Secondary),
        QStringLiteral("Paused: clicks aren't counted while Zinnet is off."));
    addPiece(m_paused);

    // 3. The sections.
    QVBoxLayout *clicks = nullptr;
    // setSection toggles this holder's visibility. The tray group sits inside it, so it disappears
    // together with the Clicks section.
    m_clicks = place(clicks);
    m_clicksSection = new ClicksStats(m_settings, m_snapshot);
    clicks->addWidget(m_clicksSection);
    m_menuBar = new MenuBarGroup(m_settings);
    clicks->addWidget(withRoomAbove(kTitleGap, new SectionTitle(QStringLiteral("System tray"))));
    clicks->addWidget(m_menuBar);
    addPiece(m_clicks);
    QVBoxLayout *recording = nullptr;
    m_recording = place(recording);
    m_recordingSection = new RecordingStats(m_snapshot);
    // Reads the availability once now; the connection keeps it current afterwards. The section is
    // the connection's context, so the link ends when the section is destroyed.
    m_recordingSection->setRecorderAvailable(context.model.recorderAvailable());
    connect(&context.model, &AppModel::recorderAvailableChanged, m_recordingSection,
        &RecordingStats::setRecorderAvailable);
    recording->addWidget(m_recordingSection);
    addPiece(m_recording);

    // 4, 5. Your data, under both.
    addPiece(new SectionTitle(QStringLiteral("Your data"), QStringLiteral("Counted on this computer only")), kTitleGap);
    m_data = new DataGroup(m_stats);
    addPiece(m_data);

    if (m_snapshot) {
        // A still picture: the top of the content at its natural height, nothing scrolls.
        verticalScrollBar()->setEnabled(false);
        // Cuts the overlay bar's link to the disabled scroll bar before hiding it, so scroll
        // changes cannot bring it back.
        verticalScrollBar()->disconnect(overlayBar());
        overlayBar()->hide();
    }

    connect(m_switch, &SegmentedControl::activated, this,
        [this](int index) { setSection(index == 1 ? Section::Recording : Section::Clicks, true); });
    // Both settings changes and statistics changes lead to the same refresh, which refresh then
    // suppresses while the pane is hidden.
    connect(&m_settings, &Settings::changed, this, &StatsPane::refresh);
    connect(&m_stats, &ClickStats::statsChanged, this, &StatsPane::refresh);
    // Must come last, because it calls refresh, which uses m_paused, m_menuBar and both sections.
    setSection(Section::Clicks);
}

void StatsPane::setSection(Section section, bool animated)
{
    m_section = section;
    // Keeps the switch in step when the section is set from code rather than from a click.
    m_switch->setCurrentIndex(section == Section::Recording ? 1 : 0, animated);
    m_clicks->setVisible(section == Section::Clicks);
    m_recording->setVisible(section == Section::Recording);
    // Refresh fills only the visible section, so the newly shown one is brought up to date here.
    refresh();
}

QWidget *StatsPane::withRoomAbove(int gap, QWidget *piece)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, gap, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(piece);
    return holder;
}

void StatsPane::setShareAction(std::function<void(Section)> share)
{
    m_shareAction = std::move(share);
    // Drops every connection from the button to the pane, so repeated calls replace the click
    // handler instead of stacking another one.
    m_share->disconnect(this);
    if (m_shareAction)
        connect(m_share, &QAbstractButton::clicked, this, [this] { m_shareAction(m_section); });
    // An empty function hides the button again.
    m_share->setVisible(bool(m_shareAction));
}

void StatsPane::refresh()
{
    // Before the first show, the pane refreshes even without a watch, so construction fills the
    // views. Afterwards, a change that arrives while the watch is off only marks the pane stale.
    // For example, a click counted while hidden sets m_stale, and showEvent refreshes later.
    m_stale = m_wasShown && !m_watch.isOn();
    if (m_stale)
        return;
    m_paused->setVisible(!m_settings.isEnabled());
    // The tray group is updated whichever section is shown.
    m_menuBar->setSummary(m_stats.summary());
    // Only the visible section is filled; setSection refreshes again on a switch, so the other one
    // catches up then.
    if (m_section == Section::Clicks)
        m_clicksSection->setStats(m_stats.summary(), m_stats.insights());
    else
        m_recordingSection->setRecording(m_stats.insights().recording);
}

void StatsPane::showEvent(QShowEvent *event)
{
    PaneScrollArea::showEvent(event);
    m_wasShown = true;
    // Turns the watch on before any catch-up refresh, so the refresh below is not marked stale
    // again.
    m_watch.setOn(true);
    if (m_stale)
        refresh();
}

void StatsPane::hideEvent(QHideEvent *event)
{
    PaneScrollArea::hideEvent(event);
    // With the watch off, later changes only set m_stale.
    m_watch.setOn(false);
}
