// ButtonMotion.h: the pressed and hovered states of a heads-up button as two values that glide (press with the
// button's own motion, hover with the theme's hover curve), read back from the button after each of its events.
// Hover counts only while the button is enabled. Owned by its button; main thread only.
#pragma once

#include "theme/Motion.h"

#include <QRectF>

class AnimatedValue;
class QAbstractButton;
class QPainter;

class ButtonMotion
{
public:
    // Values are children of `button`, which repaints at every step.
    ButtonMotion(QAbstractButton &button, Motion press);

    double press() const; // 0 at rest, 1 held down
    double hover() const; // 0 away, 1 under the pointer (enabled only)

    // Call after the button handled an event.
    void follow();

    // Scales what `painter` draws next by `scale` about the centre of `box`.
    static void scaleAbout(QPainter &painter, const QRectF &box, double scale);

private:
    QAbstractButton &m_button;
    Motion m_pressMotion;
    AnimatedValue *m_press;
    AnimatedValue *m_hover;
    bool m_shownDown = false;
    bool m_shownHover = false;
};
