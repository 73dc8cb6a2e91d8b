// ShapeLayer.cpp: painting and extent of a stroked and filled path.
#include "platform/ShapeLayer.h"

#include <QPainter>

void ShapeLayer::setPath(const QPainterPath &path)
{
    model().path = path;
    changed();
}

void ShapeLayer::setLineWidth(double width)
{
    model().lineWidth = width;
    changed();
}

void ShapeLayer::setStrokeColor(const QColor &color)
{
    model().strokeColor = color;
    changed();
}

void ShapeLayer::setFillColor(const QColor &color)
{
    model().fillColor = color;
    changed();
}

// Cap and join are kept on the layer itself, not in the LayerState that model() holds, so
// paintContent and contentRect read them from this object whatever state they are handed.
void ShapeLayer::setLineCap(Qt::PenCapStyle cap)
{
    m_cap = cap;
    changed();
}

void ShapeLayer::setLineJoin(Qt::PenJoinStyle join)
{
    m_join = join;
    changed();
}

// The circle is centred on the origin: a diameter of 10 gives the rectangle from (-5, -5), 10 wide
// and 10 high.
QPainterPath ShapeLayer::circle(double diameter)
{
    QPainterPath path;
    path.addEllipse(QRectF(-diameter / 2, -diameter / 2, diameter, diameter));
    return path;
}

// Both a positive width and a colour that is not fully transparent are needed, so a width of 0,
// which Qt would draw as a one-pixel cosmetic line, draws no outline here.
bool ShapeLayer::strokes(const LayerState &state)
{
    return state.lineWidth > 0 && state.strokeColor.alpha() > 0;
}

void ShapeLayer::paintContent(QPainter &painter, const LayerState &state) const
{
    if (state.path.isEmpty())
        return;
    const bool fills = state.fillColor.alpha() > 0;
    if (!fills && !strokes(state))
        return;
    if (strokes(state)) {
        QPen pen(state.strokeColor, state.lineWidth);
        pen.setCapStyle(m_cap);
        pen.setJoinStyle(m_join);
        painter.setPen(pen);
    } else {
        // An explicit NoPen, so a pen left on the painter by earlier drawing doesn't outline a
        // fill-only shape.
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(fills ? QBrush(state.fillColor) : QBrush(Qt::NoBrush));
    painter.drawPath(state.path);
}

QRectF ShapeLayer::contentRect(const LayerState &state) const
{
    if (state.path.isEmpty() || (state.fillColor.alpha() == 0 && !strokes(state)))
        return {};
    // Half the line outside the path, and a pixel for antialiasing; miters may reach further.
    const double reach = (strokes(state) ? state.lineWidth / 2 * (m_join == Qt::MiterJoin ? 2 : 1) : 0) + 1;
    // controlPointRect also takes in curve control points, so it can be larger than the drawn
    // curve but never smaller; a width of 4 with MiterJoin gives a reach of 4/2×2+1 = 5, with
    // another join 3, and with no stroke 1.
    return state.path.controlPointRect().adjusted(-reach, -reach, reach, reach);
}
