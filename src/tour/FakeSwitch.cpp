// FakeSwitch.cpp: the capsule, the knob and their slide.
#include "tour/FakeSwitch.h"

#include "theme/AccessibleRole.h"
#include "theme/AnimatedValue.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

FakeSwitch::FakeSwitch(bool isOn, QWidget *parent)
    : QWidget(parent)
    , m_on(isOn)
    , m_position(new AnimatedValue(isOn ? 1 : 0, this))
{
    // The registration runs once per process, on the first switch built; the comma expression only
    // turns the call into a bool for the static.
    static const bool registered = (AccessibleRole::set("FakeSwitch", QAccessible::Graphic, true), true);
    Q_UNUSED(registered);
    setFixedSize(kSize);
    // Clicks pass through to whatever lies underneath, since the switch is only a picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each step of the animated value repaints, so paintEvent always draws the current position().
    m_position->onChange = [this] { update(); };
}

double FakeSwitch::position() const
{
    return m_position->value();
}

void FakeSwitch::setOn(bool on, const Motion *motion)
{
    // m_on changes at once; with a motion, isOn() already reports the new state while position()
    // is still travelling.
    m_on = on;
    if (motion)
        m_position->animateTo(on ? 1 : 0, *motion);
    else
        m_position->setValue(on ? 1 : 0);
}

void FakeSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(QPointF(0, 0), QSizeF(kSize));
    QColor off = Theme::primary().resolve(this);
    // The off colour is the primary text colour at 14 % of its own alpha.
    off.setAlphaF(off.alphaF() * 0.14f);
    // A spring overshoots: the knob may pass its end a little, the colour stays between the two.
    const double p = position();
    painter.fillPath(Shapes::capsule(track), Theme::mix(off, Theme::accent().resolve(this), std::clamp(p, 0.0, 1.0)));

    // With the 34 x 20 capsule and an inset of 2: knob = 20 - 4 = 16 and travel = 34 - 4 - 16 =
    // 14, so the disc's left edge runs from x = 2 at p = 0 to x = 16 at p = 1, ending 2 px short
    // of the right end.
    const qreal knob = kSize.height() - 2 * kKnobInset;
    const qreal travel = kSize.width() - 2 * kKnobInset - knob;
    const QRectF disc(kKnobInset + travel * p, kKnobInset, knob, knob);
    QPainterPath knobShape;
    knobShape.addEllipse(disc);
    // The shadow is painted before the knob is filled, so the white disc covers its inner part.
    SoftShadow::paint(painter, {knobShape, QColor(0, 0, 0, 51), 1, QPointF(0, 0.5)});
    painter.fillPath(knobShape, Qt::white);
}
