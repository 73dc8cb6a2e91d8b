// HeatLegend.h: the heat map's legend: "Less", five swatches of the heat colours at 0, 25, 50, 75 and 100 %
// of the peak, "More". Decoration: hidden from assistive technology. Main thread only.
#pragma once

#include <QWidget>

class HeatLegend : public QWidget
{
    Q_OBJECT

public:
    explicit HeatLegend(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr qreal kSwatch = 9;

protected:
    void paintEvent(QPaintEvent *event) override;
};
