// DayColumnsChart.cpp: the heading's room and text, and the row of columns under it.
#include "stats-ui/DayColumnsChart.h"

#include "stats-ui/ChartColumn.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qreal kHeaderSpacing = 8;
constexpr int kColumnSpacing = 5;

QFont titleFont()
{
    return Theme::font(DayColumnsChart::kTextSize, QFont::DemiBold);
}

} // namespace

DayColumnsChart::DayColumnsChart(bool isSnapshot, QWidget *parent)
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

qreal DayColumnsChart::headerHeight() const
{
    return std::ceil(QFontMetricsF(titleFont()).height());
}

QString DayColumnsChart::title() const
{
    if (const std::optional<QString> &key = m_hover.key()) {
        if (std::optional<QString> label = labelOf(*key))
            return *label;
    }
    return QStringLiteral("Last 14 days");
}

void DayColumnsChart::placeColumns(const QStringList &keys, qreal barHeight)
{
    ChartColumn::placeRow(m_row, m_columns, keys, barHeight, m_hover, this, [this] { restyle(); });
    restyle();
}

QRectF DayColumnsChart::paintTitle(QPainter &painter)
{
    const QRectF header(0, 0, width(), headerHeight());
    painter.setFont(titleFont());
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, title());
    return header;
}
