// PadSurface.cpp: mouse and wheel events turned into the pad's three callbacks.
#include "theme/PadSurface.h"

#include <QMouseEvent>
#include <QWheelEvent>

PadSurface::PadSurface(QWidget *parent)
    : QWidget(parent)
{
    // Not even handed to the parent: a right click on a pad is a try, not a request for a menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

qreal PadSurface::scrollDelta(QPoint pixelDelta, QPoint angleDelta)
{
    if (!pixelDelta.isNull())
        return pixelDelta.y();
    // A notch is 120 eighths of a degree, one line of 8 px.
    return angleDelta.y() / 120.0 * 8;
}

Button PadSurface::buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return Button::Left;
    case Qt::RightButton:
        return Button::Right;
    default:
        return Button::Other;
    }
}

void PadSurface::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (onDown)
        onDown(event->position(), buttonOf(event->button()));
}

void PadSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void PadSurface::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (onUp)
        onUp(buttonOf(event->button()));
}

void PadSurface::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (onScroll)
        onScroll(scrollDelta(event->pixelDelta(), event->angleDelta()));
}
