// RecordsGroup.cpp: the grid, its rules and the four cells' texts.
#include "stats-ui/RecordsGroup.h"

#include "stats-ui/RecordCell.h"
#include "stats-ui/StatsDates.h"
#include "stats/StatsFormat.h"
#include "stats/StatsSummary.h"
#include "theme/GroupHeader.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// One dash shared by every cell that has no figure, built on the first call.
const QString &missing()
{
    static const QString s_dash(QStringLiteral("–"));
    return s_dash;
}

// The secondary line shown under the dash.
const QString &nothingYet()
{
    static const QString s_text(QStringLiteral("Nothing yet"));
    return s_text;
}

// A 1-point rule in the divider colour, across or down.
class Rule : public QWidget
{
public:
    // Fixes only the thin dimension; the layout stretches the other one.
    explicit Rule(Qt::Orientation orientation)
    {
        if (orientation == Qt::Horizontal)
            setFixedHeight(1);
        else
            setFixedWidth(1);
    }

protected:
    // The colour is resolved against this widget on every paint.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Theme::rowDivider().resolve(this)); }
};

// The two cells split the row's width equally around a vertical rule. Zero margins and spacing let
// the vertical rule meet the horizontal one between the rows.
QWidget *gridRow(RecordCell *left, RecordCell *right)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left, 1);
    layout->addWidget(new Rule(Qt::Vertical));
    layout->addWidget(right, 1);
    return row;
}

} // namespace

RecordsGroup::RecordsGroup(QWidget *parent)
    : SettingsGroup(new GroupHeader(QStringLiteral("Records")), parent)
    , m_bestDay(new RecordCell(QStringLiteral("trophy.fill"), Theme::system(Theme::SystemColor::Yellow),
          QStringLiteral("Best day")))
    , m_bestHour(new RecordCell(QStringLiteral("bolt.fill"), Theme::accent(), QStringLiteral("Best hour")))
    , m_streak(new RecordCell(QStringLiteral("flame.fill"), Theme::orange(), QStringLiteral("Longest streak")))
    , m_perHour(new RecordCell(QStringLiteral("timer"), Theme::system(Theme::SystemColor::Teal),
          QStringLiteral("Per active hour")))
{
    // The grid is a row, a horizontal rule, then a second row; the group's rows take ownership of
    // the cells.
    addRow(gridRow(m_bestDay, m_bestHour));
    addRow(new Rule(Qt::Horizontal));
    addRow(gridRow(m_streak, m_perHour));
    // Default insights give every cell its texts before the first real update.
    setInsights(StatsInsights());
}

void RecordsGroup::setInsights(const StatsInsights &insights)
{
    // Each optional record shows its figure and date when present, otherwise the dash over
    // "Nothing yet".
    if (const auto &day = insights.bestDay)
        m_bestDay->set(StatsFormat::number(day->clicks), StatsDates::weekdayDayMonth(day->date));
    else
        m_bestDay->set(missing(), nothingYet());
    if (const auto &hour = insights.bestHour)
        m_bestHour->set(StatsFormat::number(hour->clicks),
            StatsDates::dayMonth(hour->date) + QStringLiteral(", ") + StatsDates::hour(hour->hour));
    else
        m_bestHour->set(missing(), nothingYet());
    // The streak always shows a number, even "0 days". The caption names the click threshold
    // StatsSummary::kStreakClicks that a day must reach.
    m_streak->set(QString::number(insights.bestStreak) + (insights.bestStreak == 1 ? QStringLiteral(" day") : QStringLiteral(" days")),
        QStringLiteral("Days with %1+ clicks").arg(StatsSummary::kStreakClicks));
    // Without a per-active-hour figure this cell falls back to the dash, like the two cells above.
    if (insights.perActiveHour)
        m_perHour->set(StatsFormat::number(*insights.perActiveHour), QStringLiteral("Clicks, last 30 days"));
    else
        m_perHour->set(missing(), nothingYet());
}
