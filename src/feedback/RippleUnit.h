// RippleUnit.h: one pooled ripple of RippleRenderer: a fixed tree of layers (container, the ring group
// with glow and ring, the inner ring, the echo ring, the press dot) made once and reused for later
// ripples. Only RippleRenderer changes it; tests read it. Main thread only.
#pragma once

#include "model/Button.h"
#include "model/Settings.h"
#include "motion/GradientLayer.h"
#include "motion/ShapeLayer.h"

#include <array>
#include <cstdint>
#include <optional>

struct RippleUnit
{
    RippleUnit();
    RippleUnit(const RippleUnit &) = delete;
    RippleUnit &operator=(const RippleUnit &) = delete;

    // Black at 0.32: the dark line under every ring.
    static QColor edgeColor() { return QColor(0, 0, 0, 82); }
    // White at 0.45: the light halo line under every ring.
    static QColor haloColor() { return QColor(255, 255, 255, 115); }

    // The nine lines: ring, inner ring and echo ring, each as halo, edge and coloured line.
    std::array<ShapeLayer *, 9> shapes();
    // container, ringGroup, glowHalo, glow, innerGroup, echoGroup, dot, then the nine lines.
    std::array<Layer *, 16> allLayers();

    // Gives the ring lines, the glow and the dot the colour of the pressed button.
    void setColor(const QColor &color);
    // Back to the idle look: no animations, hidden, groups transparent, no button.
    void reset();

    // Order inside container, bottom to top: dot, ringGroup, innerGroup, echoGroup.
    Layer container;
    Layer ringGroup;
    GradientLayer glowHalo;
    GradientLayer glow;
    ShapeLayer ringHalo;
    ShapeLayer ringEdge;
    ShapeLayer ring;
    Layer innerGroup;
    ShapeLayer innerHalo;
    ShapeLayer innerEdge;
    ShapeLayer inner;
    Layer echoGroup;
    ShapeLayer echoHalo;
    ShapeLayer echoEdge;
    ShapeLayer echo;
    ShapeLayer dot;

    std::optional<Button> button;
    double pressTime = 0;
    double diameter = 72;
    double timeScale = 1;
    Settings::RippleStyle style = Settings::RippleStyle::Ring;
    double stroke = 1; // the base line width
    // Bumped whenever the unit is taken or recycled, so timers of an earlier use leave it alone.
    std::uint64_t generation = 0;
};
