// TopAppsGroup.cpp: the header's detail, and the rows rebuilt when the ranking changes.
#include "stats-ui/TopAppsGroup.h"

#include "stats-ui/ShareRow.h"
#include "stats-ui/StatsDates.h"
#include "stats/StatsFormat.h"
#include "theme/GroupHeader.h"
#include "theme/Theme.h"


// The header is created here and given to the base class; header() returns it as a plain widget,
// and the cast back matches because it is that same GroupHeader.
TopAppsGroup::TopAppsGroup(QWidget *parent)
    : ShareListGroup(new GroupHeader(QStringLiteral("Top apps"), QStringLiteral("Last 30 days")),
        QStringLiteral("Apps you click in show up here."), parent)
    , m_header(static_cast<GroupHeader *>(header()))
{
    setInsights(StatsInsights(), QDateTime::currentDateTimeUtc());
}

QString TopAppsGroup::detail(const std::optional<QDateTime> &since, const QDateTime &now)
{
    // Example: counting began 10 days before now, so since is later than now minus 29 days and the
    // detail starts with "Since"; at 40 days it is "Last 30 days".
    if (since && *since > now.addSecs(-kRecentSeconds))
        return QStringLiteral("Since ") + StatsDates::dayMonth(*since);
    return QStringLiteral("Last 30 days");
}

void TopAppsGroup::setInsights(const StatsInsights &insights, const QDateTime &now)
{
    m_header->setDetail(detail(insights.since, now));
    // The header's detail depends on now, so it is set on every call; the rows are rebuilt only
    // when the ranking or its total differs from what is shown, and the total starting at -1 makes
    // the first real call rebuild.
    if (insights.topApps == m_shown && insights.topAppsTotal == m_shownTotal)
        return;
    m_shown = insights.topApps;
    m_shownTotal = insights.topAppsTotal;
    // Every bar is measured against the top app's clicks; the 1 is used only for an empty list,
    // where the loop makes no rows.
    const qint64 first = insights.topApps.isEmpty() ? 1 : insights.topApps.constFirst().clicks;
    QList<ShareRow::Content> contents;
    for (const StatsAppCount &app : insights.topApps) {
        contents.append(ShareRow::forApp(app.bundleID, app.clicks, StatsFormat::number(app.clicks),
            insights.topAppsTotal, first, Theme::accent()));
    }
    setContents(contents);
}
