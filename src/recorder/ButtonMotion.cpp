// ButtonMotion.cpp: both values start at rest and follow the button's state.
#include "recorder/ButtonMotion.h"

#include "theme/AnimatedValue.h"
#include "theme/Theme.h"

#include <QAbstractButton>
#include <QPainter>

ButtonMotion::ButtonMotion(QAbstractButton &button, Motion press)
    : m_button(button)
    , m_pressMotion(press)
    , m_press(new AnimatedValue(0, &button))
    , m_hover(new AnimatedValue(0, &button))
{
    // Each step of either value repaints the button; the values are the button's children, so the
    // captured reference lives as long as they do.
    m_press->onChange = [&button] { button.update(); };
    m_hover->onChange = [&button] { button.update(); };
}

double ButtonMotion::press() const
{
    return m_press->value();
}

double ButtonMotion::hover() const
{
    // A disabled button reads 0 at once, even while its hover value is still gliding down.
    return m_button.isEnabled() ? m_hover->value() : 0.0;
}

void ButtonMotion::follow()
{
    const bool down = m_button.isDown();
    // Animates only on a change of state, so repeated follow() calls during one hold don't restart
    // the glide.
    if (down != m_shownDown) {
        m_shownDown = down;
        m_press->animateTo(down ? 1 : 0, m_pressMotion);
    }
    const bool hover = m_button.underMouse() && m_button.isEnabled();
    if (hover != m_shownHover) {
        m_shownHover = hover;
        m_hover->animateTo(hover ? 1 : 0, Theme::hover());
    }
}

void ButtonMotion::scaleAbout(QPainter &painter, const QRectF &box, double scale)
{
    if (scale == 1.0)
        return;
    // Translating to the centre, scaling, then translating back keeps the centre of box fixed:
    // 0.94 shrinks a 40-wide box to 37.6 about its middle.
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-box.center());
}
