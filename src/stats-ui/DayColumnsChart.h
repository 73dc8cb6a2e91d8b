// DayColumnsChart.h: what the day charts of the Stats tab share: a painted heading over a row of day columns
// (oldest left), whose left text is the hovered day's label or "Last 14 days". The charts give each day's
// label and look. Main thread only.
#pragma once

#include "stats-ui/StatsCharts.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class ChartColumn;
class QHBoxLayout;
class QPainter;

class DayColumnsChart : public QWidget
{
    Q_OBJECT

public:
    QList<ChartColumn *> columns() const { return m_columns; }
    // The heading's left text: the hovered day's label, else "Last 14 days".
    QString title() const;
    const std::optional<QString> &hovered() const { return m_hover.key(); }

    // The heading's text size.
    static constexpr qreal kTextSize = 11;

protected:
    // A snapshot ignores the pointer.
    DayColumnsChart(bool isSnapshot, QWidget *parent);

    // One column per day key, bars `barHeight` high; restyle() runs now and whenever the hovered day changes.
    void placeColumns(const QStringList &keys, qreal barHeight);
    // Paints the heading: its left text, and `trailing` (none when empty) at the right end in the tertiary
    // colour. Texts too wide for the heading together (an edited file's counts) share it, shrinking and then
    // cut, rather than running over each other.
    void paintHeading(QPainter &painter, const QString &trailing = {});
    // Gives every column its look and label.
    virtual void restyle() = 0;
    // The label of the day with this key; none when no day has it.
    virtual std::optional<QString> labelOf(const QString &key) const = 0;

private:
    qreal headerHeight() const;

    QList<ChartColumn *> m_columns;
    QHBoxLayout *m_row;
    StatsCharts::Hover m_hover;
};
