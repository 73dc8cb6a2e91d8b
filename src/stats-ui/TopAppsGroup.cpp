// TopAppsGroup.cpp: the header's detail, and the rows rebuilt when the ranking changes.
#include "stats-ui/TopAppsGroup.h"

#include "settings-ui/GroupHeader.h"
#include "settings-ui/TextLabel.h"
#include "settings-ui/Theme.h"
#include "stats-ui/ShareRow.h"
#include "stats-ui/StatsDates.h"
#include "stats/StatsFormat.h"

#include <QVBoxLayout>

TopAppsGroup::TopAppsGroup(QWidget *parent)
    : SettingsGroup(nullptr, parent)
    , m_header(new GroupHeader(QStringLiteral("Top apps"), QStringLiteral("Last 30 days")))
{
    setHeader(m_header);
    m_placeholder = new TextLabel(QStringLiteral("Apps you click in show up here."), Theme::font(11.5),
        Theme::text(Theme::TextRole::Secondary));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setMinimumHeight(44);
    addRow(m_placeholder);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    addRow(m_list);
    setInsights(StatsInsights(), QDateTime::currentDateTimeUtc());
}

QString TopAppsGroup::detail(const std::optional<QDateTime> &since, const QDateTime &now)
{
    if (since && *since > now.addSecs(-kRecentSeconds))
        return QStringLiteral("Since ") + StatsDates::dayMonth(*since);
    return QStringLiteral("Last 30 days");
}

void TopAppsGroup::setInsights(const StatsInsights &insights, const QDateTime &now)
{
    m_header->setDetail(detail(insights.since, now));
    m_placeholder->setVisible(insights.topApps.isEmpty());
    m_list->setVisible(!insights.topApps.isEmpty());
    if (insights.topApps == m_shown && insights.topAppsTotal == m_shownTotal)
        return;
    m_shown = insights.topApps;
    m_shownTotal = insights.topAppsTotal;
    const qint64 first = insights.topApps.isEmpty() ? 1 : insights.topApps.constFirst().clicks;
    QList<ShareRow::Content> contents;
    for (const StatsAppCount &app : insights.topApps) {
        contents.append(ShareRow::forApp(app.bundleID, app.clicks, StatsFormat::number(app.clicks),
            insights.topAppsTotal, first, Theme::accent()));
    }
    m_rows = ShareRow::placeRows(m_listLayout, contents);
}
