// RecordedAppsGroup.cpp: the rows, rebuilt from the recording figures.
#include "stats-ui/RecordedAppsGroup.h"

#include "stats-ui/ShareRow.h"
#include "stats-ui/StatsCharts.h"
#include "stats/SaturatingSum.h"
#include "stats/StatsFormat.h"
#include "theme/GroupHeader.h"
#include "theme/Theme.h"


RecordedAppsGroup::RecordedAppsGroup(QWidget *parent)
    : ShareListGroup(new GroupHeader(QStringLiteral("What you recorded"), QStringLiteral("App names only, never what was on screen")),
        QStringLiteral("Apps you record show up here."), parent)
{
}

void RecordedAppsGroup::setRecording(const StatsInsights::Recording &recording)
{
    // Shares of every recorded application's time, not only of the ones listed.
    qint64 total = 0;
    // The total covers every recorded application in the totals, so each listed row's share is of
    // all recorded time, not only of the rows shown.
    for (const qint64 seconds : recording.totals.apps)
        total = StatsSum::add(total, seconds);
    // m_shownTotal starts at −1, which no sum of seconds reaches, so the first call always builds
    // the rows, even for an empty list.
    if (recording.topApps == m_shown && total == m_shownTotal)
        return;
    m_shown = recording.topApps;
    m_shownTotal = total;
    // The first listed application's value is the scale for every row's bar. The 1 is used only
    // when there are no rows.
    const qint64 first = recording.topApps.isEmpty() ? 1 : recording.topApps.constFirst().clicks;
    QList<ShareRow::Content> contents;
    for (const StatsAppCount &app : recording.topApps) {
        // The field named clicks is formatted here as a duration of seconds.
        contents.append(ShareRow::forApp(app.bundleID, app.clicks, StatsFormat::duration(app.clicks), total, first,
            StatsCharts::record()));
    }
    setContents(contents);
}
