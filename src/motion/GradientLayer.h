// GradientLayer.h: a layer that fills its bounds with a linear or radial gradient (the ripples' glow,
// the pet's shading). Points are unit coordinates of the bounds. A radial gradient is centred on the
// start point and reaches the end point's x and y distances (an ellipse in non-square bounds).
#pragma once

#include "motion/Layer.h"

#include <vector>

class GradientLayer : public Layer
{
public:
    enum class Type { Linear, Radial };

    Type type() const { return m_type; }
    const std::vector<QColor> &colors() const { return m_colors; }
    const std::vector<double> &locations() const { return m_locations; }

    void setType(Type type);
    void setColors(std::vector<QColor> colors);
    // One location (0...1) per colour; empty spaces the colours evenly.
    void setLocations(std::vector<double> locations);
    void setStartPoint(QPointF point);
    void setEndPoint(QPointF point);

protected:
    void paintContent(QPainter &painter, const LayerState &state) const override;
    QRectF contentRect(const LayerState &state) const override;

private:
    Type m_type = Type::Linear;
    std::vector<QColor> m_colors;
    std::vector<double> m_locations;
    QPointF m_start {0.5, 0};
    QPointF m_end {0.5, 1};
};
