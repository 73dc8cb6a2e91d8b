// CirclePainter.h: antialiased discs and rings drawn straight into an image, with the coverage of each pixel
// worked out from its distance to the centre. Qt's general path filler costs several times as much for the
// small rings the ripples are made of, and a dozen of them share every animation frame. Main thread or the
// layer painting thread, like the painter it is given.
#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace CirclePainter {

// Fills the circle of `radius` around `centre` (the painter's coordinates) with `fill`, then draws a line of
// `lineWidth` centred on its edge in `stroke`, as QPainter would with a pen of that width; a transparent
// colour or a width of 0 leaves that part out. Returns false, drawing nothing, when it can't draw for the
// painter (not into an image of premultiplied ARGB, without antialiasing, a transform that is not a uniform
// scale, mirrored or not, and a move, a clip other than one rectangle, another composition mode than source-over) or the circle is
// less than four pixels across: then the caller draws the path itself.
bool paint(
    QPainter &painter, QPointF centre, double radius, const QColor &fill, double lineWidth, const QColor &stroke);

} // namespace CirclePainter
