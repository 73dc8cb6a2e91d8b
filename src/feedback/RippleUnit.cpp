// RippleUnit.cpp: building the layer tree of one ripple, its colours and its reset.
#include "feedback/RippleUnit.h"

// Builds the tree once; the same sixteen layers serve every later ripple of this unit, and the
// closing reset leaves it hidden and idle.
RippleUnit::RippleUnit()
{
    container.addSublayer(&dot);
    container.addSublayer(&ringGroup);
    container.addSublayer(&innerGroup);
    container.addSublayer(&echoGroup);
    // Bottom to top inside ringGroup: glowHalo, glow, ringHalo, ringEdge, ring, so the coloured
    // line draws over its halo and edge lines, and all of them over the glow.
    for (Layer *layer : {static_cast<Layer *>(&glowHalo), static_cast<Layer *>(&glow), static_cast<Layer *>(&ringHalo),
             static_cast<Layer *>(&ringEdge), static_cast<Layer *>(&ring)})
        ringGroup.addSublayer(layer);
    for (ShapeLayer *layer : {&innerHalo, &innerEdge, &inner})
        innerGroup.addSublayer(layer);
    for (ShapeLayer *layer : {&echoHalo, &echoEdge, &echo})
        echoGroup.addSublayer(layer);

    // Group opacity, so the halo and edge lines do not show through their ring while it fades.
    for (Layer *group : {&container, &ringGroup, &innerGroup, &echoGroup})
        group->setAllowsGroupOpacity(true);

    // Edge and halo colours are set only here; setColor recolours just the coloured lines, the
    // glow and the dot, so these stay black and white for every button.
    for (ShapeLayer *edge : {&ringEdge, &innerEdge, &echoEdge})
        edge->setStrokeColor(edgeColor());
    for (ShapeLayer *halo : {&ringHalo, &innerHalo, &echoHalo})
        halo->setStrokeColor(haloColor());

    for (GradientLayer *gradient : {&glowHalo, &glow}) {
        gradient->setType(GradientLayer::Type::Radial);
        gradient->setStartPoint({0.5, 0.5});
        gradient->setEndPoint({1, 1});
        gradient->setHidden(true);
    }
    // Clear up to 0.62 of the gradient, a faint black band peaking at alpha 0.1 at 0.84, clear
    // again by 0.97.
    glowHalo.setColors({Qt::transparent, QColor(0, 0, 0, 0), QColor::fromRgbF(0, 0, 0, 0.1f), QColor(0, 0, 0, 0)});
    glowHalo.setLocations({0, 0.62, 0.84, 0.97});
    reset();
}

std::array<ShapeLayer *, 9> RippleUnit::shapes()
{
    return {&ringHalo, &ringEdge, &ring, &innerHalo, &innerEdge, &inner, &echoHalo, &echoEdge, &echo};
}

std::array<Layer *, 16> RippleUnit::allLayers()
{
    return {&container, &ringGroup, &glowHalo, &glow, &innerGroup, &echoGroup, &dot, &ringHalo, &ringEdge, &ring,
        &innerHalo, &innerEdge, &inner, &echoHalo, &echoEdge, &echo};
}

void RippleUnit::setColor(const QColor &color)
{
    for (ShapeLayer *line : {&ring, &inner, &echo})
        line->setStrokeColor(color);
    // Replaces the alpha rather than scaling it, so the glow's stops of 0.5, 0.3 and 0 ignore any
    // alpha of the button colour.
    const auto withAlpha = [&color](double alpha) {
        QColor c = color;
        c.setAlphaF(float(alpha));
        return c;
    };
    glow.setColors({withAlpha(0.5), withAlpha(0.3), withAlpha(0)});
    glow.setLocations({0, 0.55, 1});
    // The dot is the colour lightened 18 % towards white.
    const QColor rgb = color.toRgb();
    // Each channel moves 18 % of its distance to 1: 0.5 becomes 0.59, 0 becomes 0.18, 1 stays;
    // alpha is kept, and a colour that gives no valid RGB is used as it is.
    const auto lighten = [](float c) { return c + (1 - c) * 0.18f; };
    const QColor light = rgb.isValid()
        ? QColor::fromRgbF(lighten(rgb.redF()), lighten(rgb.greenF()), lighten(rgb.blueF()), rgb.alphaF())
        : color;
    dot.setFillColor(light);
}

// Leaves generation, pressTime, diameter, timeScale, style and stroke as they were; only the
// layers and the button go back to idle.
void RippleUnit::reset()
{
    for (Layer *layer : allLayers())
        layer->removeAllAnimations();
    container.setHidden(true);
    for (Layer *group : {&ringGroup, &innerGroup, &echoGroup})
        group->setOpacity(0);
    echoGroup.setPosition({0, 0});
    glow.setHidden(true);
    glowHalo.setHidden(true);
    for (Layer *line :
        {static_cast<Layer *>(&ring), static_cast<Layer *>(&ringEdge), static_cast<Layer *>(&ringHalo), &container})
        line->setOpacity(1);
    dot.setOpacity(0);
    dot.setStrokeColor(Qt::transparent);
    dot.setTransform({});
    button.reset();
}
