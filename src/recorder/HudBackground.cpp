// HudBackground.cpp: painting through the theme's heads-up material, and the window drag, which the window
// manager carries out so it follows the pointer like a title bar does; without a window manager that moves
// windows, the view moves its window itself.
#include "recorder/HudBackground.h"

#include "platform/WindowMove.h"
#include "recorder/RecorderStyle.h"
#include "theme/HudMaterial.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

HudBackground::HudBackground(Shape shape, bool draggable, qreal cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_shape(shape)
    , m_draggable(draggable)
    , m_cornerRadius(cornerRadius)
{
}

QPainterPath HudBackground::shapePath() const
{
    return shapePath(QRectF(rect()));
}

QPainterPath HudBackground::shapePath(const QRectF &rect) const
{
    QPainterPath path;
    switch (m_shape) {
    case Shape::RoundedRect:
        path.addRoundedRect(rect, m_cornerRadius, m_cornerRadius);
        break;
    case Shape::Capsule:
        path = HudMaterial::capsule(rect);
        break;
    case Shape::Circle:
        path.addEllipse(rect);
        break;
    }
    return path;
}

void HudBackground::setSeeThrough(bool seeThrough)
{
    if (seeThrough == m_seeThrough)
        return;
    m_seeThrough = seeThrough;
    update();
}

void HudBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
}

void HudBackground::paintBackground(QPainter &painter)
{
    HudMaterial::paint(painter, shapePath(), m_seeThrough, RecorderStyle::hairline());
}

void HudBackground::mousePressEvent(QMouseEvent *event)
{
    // Presses on controls never get here: the controls take them. The drag waits until the pointer has gone
    // the drag distance: a window manager asked to move on the press itself may take the request only after a
    // quick tap's release, and then moves the window until the next click, which it takes.
    if (m_draggable && event->button() == Qt::LeftButton && shapePath().contains(event->position())) {
        m_drag = Drag::Pressed;
        m_pressedAt = event->globalPosition().toPoint();
        m_windowAt = window()->pos();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void HudBackground::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        m_drag = Drag::None;
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const QPoint moved = event->globalPosition().toPoint() - m_pressedAt;
    if (m_drag == Drag::Pressed) {
        if (moved.manhattanLength() < QApplication::startDragDistance())
            return;
        if (WindowMove::start(window()->windowHandle(), m_pressedAt)) {
            m_drag = Drag::None; // the window manager has the pointer until the release
            return;
        }
        m_drag = Drag::MovingItself;
    }
    window()->move(m_windowAt + moved);
}

void HudBackground::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag != Drag::None && event->button() == Qt::LeftButton) {
        m_drag = Drag::None;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
