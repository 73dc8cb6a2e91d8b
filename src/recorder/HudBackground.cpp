// HudBackground.cpp: painting through the theme's heads-up material, and the window drag, which the window
// manager carries out (QWindow::startSystemMove) so it follows the pointer like a title bar does.
#include "recorder/HudBackground.h"

#include "recorder/RecorderStyle.h"
#include "theme/HudMaterial.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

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
    // Presses on controls never get here: the controls take them.
    if (m_draggable && event->button() == Qt::LeftButton && shapePath().contains(event->position())) {
        if (QWindow *window = this->window()->windowHandle(); window && window->startSystemMove()) {
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}
