// SymbolDisc.cpp: the disc and its centred symbol.
#include "stats-ui/SymbolDisc.h"

#include "theme/Icons.h"

#include <QPainter>

namespace SymbolDisc {

// The disc is filled with the tint at 0.14 opacity, and the symbol is drawn in the full tint; both
// are resolved for the widget's current appearance.
void paint(QPainter &painter, const QRectF &frame, const QString &symbol, const DynamicColor &tint,
    const QWidget *widget)
{
    // Saving and restoring keeps this antialiasing, pen and brush from reaching the caller's
    // painter, which goes on to paint texts afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint.withOpacity(0.14).resolve(widget));
    painter.drawEllipse(frame);
    // The symbol's square is sized for 10-point text and centred on the disc's centre, so it stays
    // that size whatever the frame's size.
    const qreal side = Icons::sideForFontSize(10);
    Icons::paint(painter, QRectF(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), symbol,
        tint.resolve(widget));
    painter.restore();
}

} // namespace SymbolDisc
