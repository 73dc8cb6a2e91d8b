// CardBackground.h: the box of the statistics' large cards (the Today card, the recording hero and empty
// state): the theme's box with a 14-point radius and its rim, optionally washed with a colour that fades
// from the top-trailing corner to the middle. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

namespace CardBackground {

constexpr qreal kCornerRadius = 14;

// Paints the card over `box`, with `wash` at `opacity` in the top-trailing corner when given.
void paint(QPainter &painter, const QRectF &box, const QWidget *widget, const std::optional<DynamicColor> &wash = {},
    qreal opacity = 0);

} // namespace CardBackground
