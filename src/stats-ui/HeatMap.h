// HeatMap.h: the weekday-by-hour grid of the heat map group: seven rows of 24 cells tinted by their clicks
// against the busiest cell, row labels in the user's week order and hour labels every six hours. The cell
// under the pointer is outlined (one at a time, by the charts' hover rule); every cell has a tooltip. Main
// thread only.
#pragma once

#include "stats-ui/StatsCharts.h"
#include "stats/StatsInsights.h"

#include <QWidget>

class HeatMap : public QWidget
{
    Q_OBJECT

public:
    explicit HeatMap(bool isSnapshot, QWidget *parent = nullptr);

    void setInsights(const StatsInsights &insights);

    // The cell's colour: the accent at √(v ÷ p) · 0.86 + 0.14, or the primary colour at 0.05 when empty.
    static DynamicColor heatColour(qint64 value, qint64 peak);
    // "Tuesday, 2 PM: 1,234 clicks".
    static QString tooltip(const StatsInsights &insights, int row, int hour);
    // "When you click: busiest on Tuesdays at 2 PM" or "When you click: nothing yet".
    static QString spokenSummary(const StatsInsights &insights);

    // The outlined cell, as "row:hour".
    const std::optional<QString> &hovered() const { return m_hover.key(); }
    // The cell's area; an empty one outside the grid.
    QRectF cellRect(int row, int hour) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

    static constexpr qreal kCellHeight = 11;
    static constexpr qreal kCellRadius = 2.5;
    static constexpr qreal kSpacing = 2; // between cells
    static constexpr qreal kRowSpacing = 4;
    static constexpr qreal kLabelWidth = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The cell under a point: (row, hour), or none.
    std::optional<std::pair<int, int>> cellAt(const QPointF &point) const;
    void hoverCell(const std::optional<std::pair<int, int>> &cell);
    QRectF keyRect(const QString &key) const;

    StatsInsights m_insights;
    StatsCharts::Hover m_hover;
};
