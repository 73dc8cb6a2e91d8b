// FocusRing.cpp: the ring's test and drawing.
#include "theme/FocusRing.h"

#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFocusEvent>
#include <QPainter>

namespace FocusRing {

bool byKeyboard(const QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Every other reason, a mouse click included, returns false, so no ring shows.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

void paint(QPainter &painter, const QWidget *widget, const QRectF &outline, qreal radius, qreal width)
{
    QColor ring = Theme::accent().resolve(widget);
    // The accent colour is drawn at 55 % alpha, whatever alpha the accent has.
    ring.setAlphaF(0.55f);
    painter.save();
    // Opacity is reset to 1 so the ring stays full even in a faded painter; save and restore hand
    // the caller's state back.
    painter.setOpacity(1);
    painter.strokePath(Shapes::insetStroke(outline, radius, width), QPen(ring, width));
    painter.restore();
}

} // namespace FocusRing
