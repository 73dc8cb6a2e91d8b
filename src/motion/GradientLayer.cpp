// GradientLayer.cpp: painting of the gradient into the bounds.
#include "motion/GradientLayer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

// Each setter calls changed() with its default, Look, so a rasterized layer's picture is made
// again and the host repaints.
void GradientLayer::setType(Type type)
{
    m_type = type;
    changed();
}

void GradientLayer::setColors(std::vector<QColor> colors)
{
    m_colors = std::move(colors);
    changed();
}

void GradientLayer::setLocations(std::vector<double> locations)
{
    m_locations = std::move(locations);
    changed();
}

void GradientLayer::setStartPoint(QPointF point)
{
    m_start = point;
    changed();
}

void GradientLayer::setEndPoint(QPointF point)
{
    m_end = point;
    changed();
}

void GradientLayer::paintContent(QPainter &painter, const LayerState &state) const
{
    const QRectF b = state.bounds;
    // The same cases for which contentRect reports nothing when there are no colours.
    if (b.isEmpty() || m_colors.empty())
        return;
    QGradientStops stops;
    const std::size_t n = m_colors.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Locations count only when there is one per colour. Otherwise the colours are spaced
        // evenly: three colours sit at 0, 0.5 and 1, and a single colour sits at 0.
        const double at = m_locations.size() == n ? m_locations[i] : (n == 1 ? 0.0 : double(i) / double(n - 1));
        stops.append({std::clamp(at, 0.0, 1.0), m_colors[i]});
    }
    // Unit points are mapped into the bounds. With bounds (10, 20, 100×50), the default start
    // (0.5, 0) becomes (60, 20).
    const QPointF start(b.x() + m_start.x() * b.width(), b.y() + m_start.y() * b.height());
    const QPointF end(b.x() + m_end.x() * b.width(), b.y() + m_end.y() * b.height());

    QBrush brush;
    if (m_type == Type::Linear) {
        QLinearGradient gradient(start, end);
        gradient.setStops(stops);
        brush = QBrush(gradient);
    } else {
        // A unit circle at the origin, stretched to the two radii and moved to the start point.
        const double rx = std::abs(end.x() - start.x());
        const double ry = std::abs(end.y() - start.y());
        // A zero radius on either axis would collapse the scale, so nothing is drawn. The default
        // points (0.5, 0) and (0.5, 1) give rx = 0, so a radial gradient needs other points.
        if (rx <= 0 || ry <= 0)
            return;
        QRadialGradient gradient(QPointF(0, 0), 1);
        gradient.setStops(stops);
        brush = QBrush(gradient);
        brush.setTransform(QTransform::fromScale(rx, ry) * QTransform::fromTranslate(start.x(), start.y()));
    }
    // Only the bounds are filled. Past its last stop the gradient keeps its end colours,
    // QGradient's default pad spread.
    painter.fillRect(b, brush);
}

QRectF GradientLayer::contentRect(const LayerState &state) const
{
    return m_colors.empty() ? QRectF() : state.bounds;
}
