// DayChart.cpp: the chart's header, painted, over a row of day columns.
#include "stats-ui/DayChart.h"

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

constexpr qreal kHeaderSpacing = 8;
constexpr int kColumnSpacing = 5;
constexpr qreal kTextSize = 11;

QFont titleFont()
{
    return Theme::font(kTextSize, QFont::DemiBold);
}

QString clicksText(qint64 clicks)
{
    return clicks == 1 ? QStringLiteral("1 click") : StatsFormat::number(clicks) + QStringLiteral(" clicks");
}

} // namespace

DayChart::DayChart(bool isSnapshot, QWidget *parent)
    : QWidget(parent)
{
    m_hover.isSnapshot = isSnapshot;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, int(std::ceil(headerHeight() + kHeaderSpacing)), 0, 0);
    column->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(kColumnSpacing);
    column->addLayout(m_row);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

qreal DayChart::headerHeight() const
{
    return std::ceil(QFontMetricsF(titleFont()).height());
}

qint64 DayChart::peak(const QList<StatsSummary::Day> &days)
{
    qint64 most = 0;
    for (const StatsSummary::Day &day : days)
        most = std::max(most, day.counts.clicks());
    return std::max<qint64>(most, 1);
}

std::optional<qint64> DayChart::average(const QList<StatsSummary::Day> &days)
{
    qint64 sum = 0;
    qint64 count = 0;
    for (const StatsSummary::Day &day : days) {
        if (day.isToday || day.counts.clicks() < 1)
            continue;
        sum = StatsSum::add(sum, day.counts.clicks());
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

QString DayChart::label(const StatsSummary::Day &day)
{
    const QString when = day.isToday ? QStringLiteral("Today") : StatsDates::weekdayDayMonth(day.date);
    return when + QStringLiteral(": ") + clicksText(day.counts.clicks());
}

QString DayChart::title() const
{
    if (const std::optional<QString> &key = m_hover.key()) {
        for (const StatsSummary::Day &day : m_days) {
            if (day.key == *key)
                return label(day);
        }
    }
    return QStringLiteral("Last 14 days");
}

void DayChart::setDays(const QList<StatsSummary::Day> &days)
{
    if (days == m_days)
        return;
    m_days = days;
    QStringList keys;
    for (const StatsSummary::Day &day : days)
        keys.append(day.key);
    ChartColumn::placeRow(m_row, m_columns, keys, kBarHeight, m_hover, this, [this] { restyle(); });
    restyle();
}

void DayChart::restyle()
{
    const qint64 most = peak(m_days);
    for (qsizetype i = 0; i < m_days.size() && i < m_columns.size(); ++i) {
        const StatsSummary::Day &day = m_days.at(i);
        const qint64 clicks = day.counts.clicks();
        ChartColumn::Look look;
        look.fraction = clicks >= 1 ? double(clicks) / double(most) : 0;
        if (day.isToday)
            look.gradient = true;
        else if (m_hover.key() == day.key)
            look.fill = Theme::accent().withOpacity(0.6);
        else
            look.fill = StatsCharts::pastBar();
        look.initial = StatsCharts::initial(day.date);
        look.initialBold = day.isToday;
        look.initialColor = day.isToday ? Theme::accent() : Theme::text(Theme::TextRole::Secondary).withOpacity(0.8);
        m_columns.at(i)->setLook(look);
        m_columns.at(i)->setLabel(label(day));
    }
    update();
}

void DayChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF header(0, 0, width(), headerHeight());
    painter.setFont(titleFont());
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, title());
    if (const std::optional<qint64> mean = average(m_days)) {
        painter.setFont(Theme::font(kTextSize));
        painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
        painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("Avg ") + StatsFormat::number(*mean) + QStringLiteral(" a day"));
    }
}
