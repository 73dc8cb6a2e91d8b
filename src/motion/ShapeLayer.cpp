// ShapeLayer.cpp: painting and extent of a stroked and filled path.
#include "motion/ShapeLayer.h"

#include "motion/CirclePainter.h"

#include <QPainter>

#include <cmath>
#include <optional>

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

QPainterPath ShapeLayer::circle(double diameter)
{
    QPainterPath path;
    path.addEllipse(QRectF(-diameter / 2, -diameter / 2, diameter, diameter));
    return path;
}

bool ShapeLayer::strokes(const LayerState &state)
{
    return state.lineWidth > 0 && state.strokeColor.alpha() > 0;
}

namespace {

// Whether `path` is the circle of circle(), as made or as an animation between two of them went through, and
// if so its box.
std::optional<QRectF> circleBox(const QPainterPath &path)
{
    constexpr int kEllipseElements = 13; // a move and four curves of three points each
    if (path.elementCount() != kEllipseElements)
        return std::nullopt;
    const QRectF box = path.controlPointRect();
    if (std::abs(box.width() - box.height()) > 1e-9 * std::max(1.0, box.width()))
        return std::nullopt;
    QPainterPath ellipse;
    ellipse.addEllipse(box);
    const double tolerance = 1e-9 * std::max(1.0, box.width());
    for (int i = 0; i < kEllipseElements; ++i) {
        const QPainterPath::Element a = path.elementAt(i);
        const QPainterPath::Element b = ellipse.elementAt(i);
        if (a.type != b.type || std::abs(a.x - b.x) > tolerance || std::abs(a.y - b.y) > tolerance)
            return std::nullopt;
    }
    return box;
}

} // namespace

void ShapeLayer::paintContent(QPainter &painter, const LayerState &state) const
{
    if (state.path.isEmpty())
        return;
    const bool fills = state.fillColor.alpha() > 0;
    if (!fills && !strokes(state))
        return;
    // Circles (every ripple is made of them) are drawn from their distance field, far quicker than the path.
    if (const auto box = circleBox(state.path); box
        && CirclePainter::paint(painter, box->center(), box->width() / 2, state.fillColor,
            strokes(state) ? state.lineWidth : 0, state.strokeColor))
        return;
    if (strokes(state)) {
        QPen pen(state.strokeColor, state.lineWidth);
        pen.setCapStyle(m_cap);
        pen.setJoinStyle(m_join);
        painter.setPen(pen);
    } else {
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
    return state.path.controlPointRect().adjusted(-reach, -reach, reach, reach);
}
