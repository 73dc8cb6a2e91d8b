// HudBackground.h: the frosted heads-up background of the recorder's floating views: the dark material cut to a
// shape (a rounded rectangle, a capsule or a circle) with a hairline rim inside its edge. A draggable one moves
// its window when the pointer is dragged from a press on the background itself rather than on one of its
// controls. Views derive from it or place it behind their content. Main thread only.
#pragma once

#include <QPainterPath>
#include <QWidget>

class HudBackground : public QWidget
{
    Q_OBJECT

public:
    enum class Shape { RoundedRect, Capsule, Circle };

    // `cornerRadius` is used by RoundedRect only.
    HudBackground(Shape shape, bool draggable, qreal cornerRadius = 0, QWidget *parent = nullptr);

    bool isDraggable() const { return m_draggable; }
    // The shape in widget coordinates, over `rect` (default: the whole widget).
    QPainterPath shapePath() const;
    QPainterPath shapePath(const QRectF &rect) const;
    // Whether the window shows the desktop behind it (decided by the panel: translucent under a compositing
    // manager); the material is drawn see-through then.
    void setSeeThrough(bool seeThrough);
    bool isSeeThrough() const { return m_seeThrough; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Paints the background; views that paint more call it first.
    void paintBackground(QPainter &painter);

private:
    Shape m_shape;
    bool m_draggable;
    qreal m_cornerRadius;
    bool m_seeThrough = true;
    // A press on the background, until the pointer has gone the drag distance; then the window manager's
    // move, or the view's own where no window manager moves windows.
    enum class Drag { None, Pressed, MovingItself };
    Drag m_drag = Drag::None;
    QPoint m_pressedAt;
    QPoint m_windowAt;
};
