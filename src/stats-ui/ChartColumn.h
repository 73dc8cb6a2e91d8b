// ChartColumn.h: one day's column of a statistics bar chart (the day chart, the recording chart): the bar
// over its track and the weekday initial under it. The whole column is the hover area; its tooltip and
// accessible name are the day's label. It reports the pointer's entering and leaving, and the chart keeps
// the hovered day by StatsCharts::Hover. Main thread only.
#pragma once

#include "stats-ui/StatsCharts.h"
#include "theme/DynamicColor.h"

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

class ChartColumn : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        qreal fraction = 0; // of the bar's full height; 0: the track alone
        std::optional<DynamicColor> fill; // a flat bar
        bool gradient = false; // the accent from 0.8 at the top to full at the bottom, instead of `fill`
        QString initial;
        DynamicColor initialColor;
        bool initialBold = false;
        friend bool operator==(const Look &, const Look &) = default;
    };

    ChartColumn(const QString &key, qreal barHeight, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    const Look &look() const { return m_look; }
    void setLook(const Look &look);
    void setLabel(const QString &label);
    // The painted bar's height in points: the fraction of the full height, at least 4; 0 without a bar.
    qreal barHeight() const;

    // Makes `columns` one column per key in `row`, unless they already are those keys, each driving `hover`
    // and calling `changed` when the hovered day changes.
    static void placeRow(QHBoxLayout *row, QList<ChartColumn *> &columns, const QStringList &keys, qreal barHeight,
        StatsCharts::Hover &hover, QObject *context, const std::function<void()> &changed);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kMinimumBar = 4;
    static constexpr qreal kCornerRadius = 3.5;
    static constexpr qreal kSpacing = 5;
    static constexpr qreal kInitialSize = 9.5;

Q_SIGNALS:
    void entered(const QString &key);
    void left(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_key;
    qreal m_fullHeight;
    Look m_look;
};
