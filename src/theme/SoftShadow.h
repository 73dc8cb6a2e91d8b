// SoftShadow.h: a blurred shadow of a shape, as a painting helper and as a graphics effect that draws it under
// a widget, spilling outside the widget's rectangle as drop shadows do, without taking layout room. The blur
// radius means what it means for the desktop's own shadows: a Gaussian of half that standard deviation.
// Main thread only.
#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPainterPath>
#include <QPointF>

#include <functional>

class SoftShadow : public QGraphicsEffect
{
    Q_OBJECT

public:
    struct Params
    {
        QPainterPath shape; // in the widget's coordinates
        QColor color; // its alpha is the shadow's opacity
        qreal radius = 0;
        QPointF offset;
    };

    // `params` is asked at every paint; an empty shape or transparent colour draws no shadow.
    explicit SoftShadow(std::function<Params()> params, QObject *parent = nullptr);

    QRectF boundingRectFor(const QRectF &rect) const override;
    // The most a shadow can reach beyond its shape, for the largest radius and offset it will be given.
    void setReach(qreal reach);

    // Paints `params`'s shadow with `painter` (in its current coordinates).
    static void paint(QPainter &painter, const Params &params);

protected:
    void draw(QPainter *painter) override;

private:
    std::function<Params()> m_params;
    qreal m_reach = 12;
};
