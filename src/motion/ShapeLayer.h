// ShapeLayer.h: a layer that fills and strokes a vector path given in its own coordinates (the ripples'
// rings and dots, the pet's features). No fill and no stroke until colours are given.
#pragma once

#include "motion/Layer.h"

class ShapeLayer : public Layer
{
public:
    QPainterPath path() const { return modelState().path; }
    double lineWidth() const { return modelState().lineWidth; }
    QColor strokeColor() const { return modelState().strokeColor; }
    QColor fillColor() const { return modelState().fillColor; }
    Qt::PenCapStyle lineCap() const { return m_cap; }
    Qt::PenJoinStyle lineJoin() const { return m_join; }

    void setPath(const QPainterPath &path);
    void setLineWidth(double width);
    // Qt::transparent (the default) draws no line.
    void setStrokeColor(const QColor &color);
    // Qt::transparent (the default) leaves the inside empty.
    void setFillColor(const QColor &color);
    void setLineCap(Qt::PenCapStyle cap);
    void setLineJoin(Qt::PenJoinStyle join);

    // A circle of `diameter` around the origin, as an ellipse path (so circles of any size blend).
    static QPainterPath circle(double diameter);

protected:
    void paintContent(QPainter &painter, const LayerState &state) const override;
    QRectF contentRect(const LayerState &state) const override;

private:
    static bool strokes(const LayerState &state);

    Qt::PenCapStyle m_cap = Qt::FlatCap;
    Qt::PenJoinStyle m_join = Qt::MiterJoin;
};
