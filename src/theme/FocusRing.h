// FocusRing.h: the accent ring that shows which control has the keyboard focus, drawn only when the focus
// came from the keyboard (a mouse click should not leave a ring behind). Main thread only.
#pragma once

#include <QRectF>

class QFocusEvent;
class QPainter;
class QWidget;

namespace FocusRing {

// Whether focus arrived by Tab, Backtab or a shortcut.
bool byKeyboard(const QFocusEvent *event);
// Paints the ring just inside `outline`, whose corners have `radius`, in `widget`'s accent colour.
void paint(QPainter &painter, const QWidget *widget, const QRectF &outline, qreal radius, qreal width = 2);

} // namespace FocusRing
