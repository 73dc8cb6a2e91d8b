// SVGPath.h: reads the small subset of SVG path data the mascot's artwork is written in (absolute M, L, H,
// V, C, Q and Z), tolerating anything else. Pure.
#pragma once

#include <QPainterPath>
#include <QStringView>

namespace SVGPath {

// The path the data describes, in the data's own units, with the non-zero winding rule. Never fails:
// unreadable operands read as 0 and unknown commands are skipped with the numbers that follow them.
QPainterPath parse(QStringView data);

} // namespace SVGPath
