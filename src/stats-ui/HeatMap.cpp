// HeatMap.cpp: the grid's geometry, cells, labels, outline and tooltips, painted.
#include "stats-ui/HeatMap.h"

#include "stats-ui/StatsDates.h"
#include "stats/StatsFormat.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

constexpr int kRows = 7;
constexpr int kHours = 24;

QFont rowFont()
{
    return Theme::font(9, QFont::Medium);
}

QFont hourFont()
{
    return Theme::font(8.5, QFont::Medium);
}

qreal hourLineHeight()
{
    // The extra pixel matches the 1 px offset that paintEvent adds above the hour labels.
    return 1 + std::ceil(QFontMetricsF(hourFont()).height());
}

QString cellKey(int row, int hour)
{
    // A key is "row:hour", so row 2 at hour 14 is "2:14". keyRect splits it back at the colon.
    return QStringLiteral("%1:%2").arg(row).arg(hour);
}

} // namespace

HeatMap::HeatMap(bool isSnapshot, QWidget *parent)
    : QWidget(parent)
{
    m_hover.isSnapshot = isSnapshot;
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The accessible name is set from the default insights so the widget has one before the first
    // setInsights.
    setAccessibleName(spokenSummary(m_insights));
}

void HeatMap::setInsights(const StatsInsights &insights)
{
    m_insights = insights;
    setAccessibleName(spokenSummary(insights));
    update();
}

DynamicColor HeatMap::heatColour(qint64 value, qint64 peak)
{
    // A peak below 1 would divide by zero, so that case and empty cells both get the faint primary
    // colour.
    if (value < 1 || peak < 1)
        return Theme::primary().withOpacity(0.05);
    // The square root lifts small counts. A value of 25 against a peak of 100 gives √0.25 = 0.5,
    // so the opacity is 0.5 · 0.86 + 0.14 = 0.57. A value equal to the peak gives 1.0.
    return Theme::accent().withOpacity(std::sqrt(double(value) / double(peak)) * 0.86 + 0.14);
}

QString HeatMap::tooltip(const StatsInsights &insights, int row, int hour)
{
    // value() returns 0 for a row or hour the data lacks, so such a cell reads as 0 clicks.
    const qint64 clicks = insights.heat.value(row).value(hour);
    const QString count
        = clicks == 1 ? QStringLiteral("1 click") : StatsFormat::number(clicks) + QStringLiteral(" clicks");
    return insights.heatRowNames.value(row) + QStringLiteral(", ") + StatsDates::hour(hour) + QStringLiteral(": ")
        + count;
}

QString HeatMap::spokenSummary(const StatsInsights &insights)
{
    if (!insights.busiestSlot)
        return QStringLiteral("When you click: nothing yet");
    // The row name gets a plural "s", so "Tuesday" becomes "Tuesdays".
    return QStringLiteral("When you click: busiest on ") + insights.heatRowNames.value(insights.busiestSlot->row)
        + QStringLiteral("s at ") + StatsDates::hour(insights.busiestSlot->hour);
}

QSize HeatMap::sizeHint() const
{
    // Each of the seven rows counts its own row spacing, the last one included, followed by the
    // hour line. With a 12 px hour line, that is 77 + 28 + 12 = 117.
    const qreal height = kRows * kCellHeight + kRows * kRowSpacing + hourLineHeight();
    return QSize(300, int(std::ceil(height)));
}

QSize HeatMap::minimumSizeHint() const
{
    // At this width each hour gets 3 px including the 2 px gap: (84 − 14 − 46) ÷ 24 leaves 1 px
    // cells.
    return QSize(int(kLabelWidth + kHours * 3), sizeHint().height());
}

QRectF HeatMap::cellRect(int row, int hour) const
{
    // Outside the grid the rectangle is empty, so contains() is false for it.
    if (row < 0 || row >= kRows || hour < 0 || hour >= kHours)
        return {};
    const qreal left = kLabelWidth + kSpacing;
    // The cells share what is left after the labels and the 23 gaps. At a width of 300, (300 − 14
    // − 46) ÷ 24 gives 10 px cells. Rows are 11 + 4 = 15 px apart.
    const qreal cell = (width() - left - kSpacing * (kHours - 1)) / kHours;
    return QRectF(left + hour * (cell + kSpacing), row * (kCellHeight + kRowSpacing), cell, kCellHeight);
}

std::optional<std::pair<int, int>> HeatMap::cellAt(const QPointF &point) const
{
    // All 168 cells are scanned. A point in a gap between cells has no cell.
    for (int row = 0; row < kRows; ++row) {
        for (int hour = 0; hour < kHours; ++hour) {
            if (cellRect(row, hour).contains(point))
                return std::pair(row, hour);
        }
    }
    return std::nullopt;
}

QRectF HeatMap::keyRect(const QString &key) const
{
    const QStringList parts = key.split(QLatin1Char(':'));
    return cellRect(parts.value(0).toInt(), parts.value(1).toInt());
}

void HeatMap::hoverCell(const std::optional<std::pair<int, int>> &cell)
{
    // Only the two cells whose outline changes are repainted.
    const std::optional<QString> before = m_hover.key();
    // The old key is left only when the pointer moved off it or onto another cell.
    if (before && (!cell || *before != cellKey(cell->first, cell->second)))
        m_hover.leave(*before);
    if (cell)
        m_hover.enter(cellKey(cell->first, cell->second));
    // An unchanged key, for example while the pointer stays in one cell, repaints nothing.
    if (m_hover.key() == before)
        return;
    // Each rectangle grows by 1 px on every side so the antialiased outline edge is repainted too.
    if (before)
        update(keyRect(*before).adjusted(-1, -1, 1, 1).toAlignedRect());
    if (m_hover.key())
        update(keyRect(*m_hover.key()).adjusted(-1, -1, 1, 1).toAlignedRect());
}

void HeatMap::mouseMoveEvent(QMouseEvent *event)
{
    hoverCell(cellAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void HeatMap::leaveEvent(QEvent *event)
{
    hoverCell(std::nullopt);
    QWidget::leaveEvent(event);
}

bool HeatMap::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Passing the cell's rectangle makes Qt hide the tooltip once the pointer leaves that
        // cell. A point outside every cell hides any tooltip shown.
        if (const auto cell = cellAt(help->pos()))
            QToolTip::showText(help->globalPos(), tooltip(m_insights, cell->first, cell->second), this,
                cellRect(cell->first, cell->second).toAlignedRect());
        else
            QToolTip::hideText();
        // The tooltip event is consumed here and not passed to QWidget.
        return true;
    }
    return QWidget::event(event);
}

void HeatMap::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // hoverCell repaints only the two outlined cells, so only labels and cells that meet the dirty
    // area are drawn.
    const QRectF dirty = QRectF(event->rect());
    painter.setFont(rowFont());
    const QColor labelColour = Theme::text(Theme::TextRole::Tertiary).resolve(this);
    for (int row = 0; row < kRows; ++row) {
        const QRectF label(0, row * (kCellHeight + kRowSpacing), kLabelWidth, kCellHeight);
        if (label.intersects(dirty)) {
            painter.setPen(labelColour);
            painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, m_insights.heatRows.value(row));
        }
        for (int hour = 0; hour < kHours; ++hour) {
            const QRectF cell = cellRect(row, hour);
            if (!cell.intersects(dirty))
                continue;
            const QPainterPath shape = Shapes::roundedRect(cell, kCellRadius);
            painter.fillPath(shape, heatColour(m_insights.heat.value(row).value(hour), m_insights.heatPeak).resolve(this));
            // The hovered cell gets a 1 px inset stroke of the primary colour at half opacity over
            // its fill.
            if (m_hover.key() == cellKey(row, hour))
                painter.fillPath(Shapes::insetStroke(cell, kCellRadius, 1), Theme::primary().withOpacity(0.5).resolve(this));
        }
    }
    // The hours 0, 6, 12 and 18, each starting at its cell column.
    const qreal top = kRows * (kCellHeight + kRowSpacing) + 1;
    painter.setFont(hourFont());
    painter.setPen(labelColour);
    for (int i = 0; i < 4; ++i) {
        const QRectF first = cellRect(0, i * 6);
        // Each hour label's box runs from its column's left edge to the widget's right edge, with
        // the text aligned left.
        const QRectF area(first.left(), top, width() - first.left(), hourLineHeight() - 1);
        if (area.intersects(dirty))
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, StatsDates::hour(i * 6));
    }
}
