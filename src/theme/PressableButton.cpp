// PressableButton.cpp: the pressed state is read back after every event the button handles (mouse, keys,
// focus loss), so presses by mouse and by the space bar, and a drag off the button, all animate alike.
#include "theme/PressableButton.h"

#include "theme/AnimatedValue.h"
#include "theme/FocusRing.h"
#include "theme/Theme.h"

#include <QFocusEvent>
#include <QPainter>

PressableButton::PressableButton(QWidget *parent)
    : QAbstractButton(parent)
{
    m_press = new AnimatedValue(0, this);
    m_press->onChange = [this] { pressProgressChanged(); };
    setFocusPolicy(Qt::StrongFocus);
}

double PressableButton::pressProgress() const
{
    return m_press->value();
}

double PressableButton::currentScale() const
{
    if (!scalesWhenPressed() || Theme::reduceMotion())
        return 1.0;
    return 1.0 - (1.0 - kPressedScale) * pressProgress();
}

QPainterPath PressableButton::hitShape() const
{
    QPainterPath shape;
    shape.addRect(QRectF(rect()));
    return shape;
}

bool PressableButton::hitButton(const QPoint &pos) const
{
    return hitShape().contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void PressableButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = currentScale();
    if (scale != 1.0) {
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    paintFace(painter);
}

bool PressableButton::event(QEvent *event)
{
    const bool handled = QAbstractButton::event(event);
    followPressedState();
    return handled;
}

void PressableButton::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QAbstractButton::focusInEvent(event);
}

void PressableButton::followPressedState()
{
    const bool down = isDown();
    if (!m_press || down == m_shownDown) // events arrive while the base class is still being built
        return;
    m_shownDown = down;
    const double target = down ? 1.0 : 0.0;
    if (animatesPress())
        m_press->animateTo(target, Theme::press());
    else
        m_press->setValue(target);
}
