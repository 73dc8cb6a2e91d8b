// SymbolDisc.h: the small round badge of the statistics views (tiles, records, year rows): a symbol at
// 10 points, bold, in its colour, on a disc of that colour at 0.14. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace SymbolDisc {

// Paints the badge filling `frame` (a square), resolving `tint` for `widget`'s appearance.
void paint(QPainter &painter, const QRectF &frame, const QString &symbol, const DynamicColor &tint,
    const QWidget *widget);

} // namespace SymbolDisc
