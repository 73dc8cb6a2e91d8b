// RecordingChart.cpp: the heading, painted, over a row of day columns.
#include "stats-ui/RecordingChart.h"

#include "settings-ui/Theme.h"
#include "stats-ui/ChartColumn.h"
#include "stats-ui/StatsDates.h"
#include "stats/StatsFormat.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

QFont titleFont()
{
    return Theme::font(11, QFont::DemiBold);
}

} // namespace

RecordingChart::RecordingChart(bool isSnapshot, QWidget *parent)
    : QWidget(parent)
{
    m_hover.isSnapshot = isSnapshot;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, int(std::ceil(headerHeight() + 8)), 0, 0);
    m_row = new QHBoxLayout;
    m_row->setSpacing(5);
    column->addLayout(m_row);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

qreal RecordingChart::headerHeight() const
{
    return std::ceil(QFontMetricsF(titleFont()).height());
}

qint64 RecordingChart::peak(const QList<StatsInsights::RecordingDay> &days)
{
    qint64 most = 0;
    for (const StatsInsights::RecordingDay &day : days)
        most = std::max(most, day.value.seconds);
    return std::max<qint64>(most, 1);
}

QString RecordingChart::label(const StatsInsights::RecordingDay &day)
{
    const QString name = day.isToday ? QStringLiteral("Today") : StatsDates::weekdayDayMonth(day.date);
    if (day.value.count < 1)
        return name + QStringLiteral(": no recordings");
    return name + QStringLiteral(": ") + StatsFormat::duration(day.value.seconds) + QStringLiteral(", ")
        + StatsFormat::recordings(day.value.count, StatsFormat::Digits::Plain);
}

QString RecordingChart::title() const
{
    if (const std::optional<QString> &key = m_hover.key()) {
        for (const StatsInsights::RecordingDay &day : m_days) {
            if (day.key == *key)
                return label(day);
        }
    }
    return QStringLiteral("Last 14 days");
}

void RecordingChart::setDays(const QList<StatsInsights::RecordingDay> &days)
{
    if (days == m_days)
        return;
    m_days = days;
    QStringList keys;
    for (const StatsInsights::RecordingDay &day : days)
        keys.append(day.key);
    ChartColumn::placeRow(m_row, m_columns, keys, kBarHeight, m_hover, this, [this] { restyle(); });
    restyle();
}

void RecordingChart::restyle()
{
    const qint64 most = peak(m_days);
    for (qsizetype i = 0; i < m_days.size() && i < m_columns.size(); ++i) {
        const StatsInsights::RecordingDay &day = m_days.at(i);
        ChartColumn::Look look;
        look.fraction = day.value.seconds >= 1 ? double(day.value.seconds) / double(most) : 0;
        look.fill = day.isToday || m_hover.key() == day.key ? StatsCharts::record() : StatsCharts::recordPast();
        look.initial = StatsCharts::initial(day.date);
        look.initialBold = day.isToday;
        look.initialColor = day.isToday ? StatsCharts::record() : Theme::text(Theme::TextRole::Secondary).withOpacity(0.8);
        m_columns.at(i)->setLook(look);
        m_columns.at(i)->setLabel(label(day));
    }
    update();
}

void RecordingChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(titleFont());
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    painter.drawText(QRectF(0, 0, width(), headerHeight()), Qt::AlignLeft | Qt::AlignVCenter, title());
}
