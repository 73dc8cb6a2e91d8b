// PadSurface.h: the part of a try pad that takes the mouse: it reports each press (with its point and
// button), each release and each scroll's vertical delta, and shows no context menu. The second press of a
// quick double click reaches a widget only as a double-click event, so that counts as a press too; a click
// that activates the window counts like any other. It draws nothing. Main thread only.
#pragma once

#include "model/Button.h"

#include <QWidget>

#include <functional>

class PadSurface : public QWidget
{
    Q_OBJECT

public:
    explicit PadSurface(QWidget *parent = nullptr);

    // A wheel event's vertical delta in pixels: the device's own pixel delta when it gives one, else 8 per
    // notch. Positive when the content would move down (scrolling up), as a page under the same gesture.
    static qreal scrollDelta(QPoint pixelDelta, QPoint angleDelta);
    static Button buttonOf(Qt::MouseButton button);

    // Each a no-op while unset.
    std::function<void(QPointF, Button)> onDown;
    std::function<void(Button)> onUp;
    std::function<void(qreal)> onScroll;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
