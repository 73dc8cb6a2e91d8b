// RecordedAppsGroup.cpp: the rows, rebuilt from the recording figures.
#include "stats-ui/RecordedAppsGroup.h"

#include "settings-ui/GroupHeader.h"
#include "settings-ui/TextLabel.h"
#include "settings-ui/Theme.h"
#include "stats-ui/ShareRow.h"
#include "stats-ui/StatsCharts.h"
#include "stats/SaturatingSum.h"
#include "stats/StatsFormat.h"

#include <QVBoxLayout>

RecordedAppsGroup::RecordedAppsGroup(QWidget *parent)
    : SettingsGroup(new GroupHeader(QStringLiteral("What you recorded"), QStringLiteral("App names only, never what was on screen")),
        parent)
{
    m_placeholder = new TextLabel(QStringLiteral("Apps you record show up here."), Theme::font(11.5),
        Theme::text(Theme::TextRole::Secondary));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setMinimumHeight(44);
    addRow(m_placeholder);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    addRow(m_list);
}

void RecordedAppsGroup::setRecording(const StatsInsights::Recording &recording)
{
    m_placeholder->setVisible(recording.topApps.isEmpty());
    m_list->setVisible(!recording.topApps.isEmpty());
    // Shares of every recorded application's time, not only of the ones listed.
    qint64 total = 0;
    for (const qint64 seconds : recording.totals.apps)
        total = StatsSum::add(total, seconds);
    const qint64 first = recording.topApps.isEmpty() ? 1 : recording.topApps.constFirst().clicks;
    QList<ShareRow::Content> contents;
    for (const StatsAppCount &app : recording.topApps) {
        contents.append(ShareRow::forApp(app.bundleID, app.clicks, StatsFormat::duration(app.clicks), total, first,
            StatsCharts::record()));
    }
    m_rows = ShareRow::placeRows(m_listLayout, contents);
}
