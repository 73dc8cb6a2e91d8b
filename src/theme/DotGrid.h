// DotGrid.h: the faint grid of dots behind the try pads and the tour's hero icon: dots 1.6 px across in the
// pad-dot colour, columns 14 px apart from x = 7, rows 14 px apart shifted down by the offset (modulo 14), so
// that a pad can scroll its grid. It takes no clicks and is decoration for assistive technology. Main thread
// only.
#pragma once

#include <QColor>
#include <QSizeF>
#include <QWidget>

#include <functional>

class QPainter;

class DotGrid : public QWidget
{
    Q_OBJECT

public:
    explicit DotGrid(QWidget *parent = nullptr);

    static constexpr qreal kPitch = 14;
    static constexpr qreal kDiameter = 1.6;

    qreal offset() const { return m_offset; }
    void setOffset(qreal offset);

    // Fills the dots of a `size` area in `color`. `strength`, when given, scales each dot's opacity by its
    // value (0 to 1) at the dot's centre: how the hero icon fades its grid out from the middle.
    static void paint(QPainter &painter, const QSizeF &size, qreal offset, const QColor &color,
        const std::function<qreal(const QPointF &)> &strength = {});
    // Fills the dots of a `size` area in `color`, leaving out those `keep` turns down. Every dot of a grid has
    // the same place within its pixel, so one dot is drawn and copied to the others: a few hundred small
    // antialiased fills would cost many times more.
    static void paintDots(QPainter &painter, const QSizeF &size, qreal offset, const QColor &color,
        const std::function<bool(const QPointF &)> &keep = {});
    // The centres of the dots of a `size` area, row by row.
    static QList<QPointF> dotCentres(const QSizeF &size, qreal offset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_offset = 0;
};
