// ButtonSplit.h: today's clicks by button in the user's ripple colours: a thin bar of one segment per button
// that was clicked (never thinner than 3), the legend of all three buttons with their counts, and today's
// double-clicks. Counts too wide for the legend together shrink and are then cut. Repaints whenever the
// settings change. Main thread only.
#pragma once

#include "model/Button.h"
#include "stats/StatsCounts.h"

#include <QColor>
#include <QList>
#include <QWidget>

class Settings;

class ButtonSplit : public QWidget
{
    Q_OBJECT

public:
    explicit ButtonSplit(Settings &settings, QWidget *parent = nullptr);

    void setCounts(const StatsCounts &counts);
    const StatsCounts &counts() const { return m_counts; }

    // One segment of the bar: the button and its width in points.
    struct Segment
    {
        Button button;
        qreal width = 0;
    };
    // The segments of the clicked buttons across a bar `width` wide, 2 apart; none without clicks.
    static QList<Segment> segments(const StatsCounts &counts, qreal width);
    // The button's ripple colour from the settings.
    QColor colour(Button button) const;
    // "1,024 double"; empty without double-clicks.
    static QString doublesText(const StatsCounts &counts);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kBarHeight = 8;
    static constexpr qreal kGap = 2;
    static constexpr qreal kMinimumSegment = 3;
    static constexpr qreal kPadding = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The widths of the three counts and of the double-clicks text: what they need, or shares of the legend's
    // width when together they need more (RoomShare).
    QList<qreal> legendWidths() const;
    QRectF doublesRect() const;

    Settings &m_settings;
    StatsCounts m_counts;
};
