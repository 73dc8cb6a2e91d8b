// SwitchToggle.cpp: track, knob and the slide between them.
#include "theme/SwitchToggle.h"

#include "theme/AnimatedValue.h"
#include "theme/FocusRing.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QFocusEvent>
#include <QPainter>

namespace {

// Gap between the track's edge and the knob, on every side.
constexpr qreal kKnobInset = 2;
constexpr qreal kDisabledOpacity = 0.5;
const Motion &slide()
{
    static const Motion m = Motion::easeOut(0.18);
    return m;
}

} // namespace

// The knob starts at 0 (off), and every change in its position repaints.
SwitchToggle::SwitchToggle(Size size, QWidget *parent)
    : QAbstractButton(parent)
    , m_size(size)
    , m_knob(new AnimatedValue(0, this))
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_knob->onChange = [this] { update(); };
}

QSize SwitchToggle::trackSize(Size size)
{
    // Knob diameter is height - 4 and travel is width - 4 - diameter. Large gives a 20 px knob
    // that moves 18 px; Small gives a 14 px knob that moves 14 px.
    return size == Size::Large ? QSize(42, 24) : QSize(32, 18);
}

QSize SwitchToggle::sizeHint() const
{
    return trackSize(m_size);
}

double SwitchToggle::knobPosition() const
{
    return m_knob->value();
}

void SwitchToggle::checkStateSet()
{
    // setChecked() arrives here, while a click arrives through nextCheckState(); both move the
    // knob.
    QAbstractButton::checkStateSet();
    followCheckedState();
}

void SwitchToggle::nextCheckState()
{
    QAbstractButton::nextCheckState();
    followCheckedState();
}

void SwitchToggle::followCheckedState()
{
    const bool checked = isChecked();
    // Set before the switch is on screen, the knob simply starts where it belongs.
    if (isVisible())
        m_knob->animateTo(checked ? 1 : 0, slide());
    else
        m_knob->setValue(checked ? 1 : 0);
}

bool SwitchToggle::hitButton(const QPoint &pos) const
{
    // The whole widget counts as the switch, including any margin around the centred track.
    return rect().contains(pos);
}

void SwitchToggle::focusInEvent(QFocusEvent *event)
{
    // Keeps whether focus came from the keyboard, because the ring is drawn only in that case.
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QAbstractButton::focusInEvent(event);
}

void SwitchToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dimmed when switched off by itself. A switch inside a disabled row or group is drawn as the others are:
    // the group's own disabled look (its fade) dims it once, and a second dimming made it almost invisible.
    if (!isEnabled() && (!parentWidget() || parentWidget()->isEnabled()))
        painter.setOpacity(kDisabledOpacity);

    const QSizeF track = trackSize(m_size);
    // The track is centred when the widget is larger than its track.
    const QRectF area(QPointF((width() - track.width()) / 2, (height() - track.height()) / 2), track);
    const qreal t = std::clamp(knobPosition(), 0.0, 1.0);
    // The track colour is mixed from off to on by the knob's position, so it changes colour as the
    // knob slides.
    const QColor off = Theme::dynamic(QColor::fromRgbF(0, 0, 0, 0.12f), QColor::fromRgbF(1, 1, 1, 0.18f)).resolve(this);
    QColor on = Theme::accent().resolve(this);
    // Pressed, the on colour is darkened a little.
    if (isDown())
        on = on.darker(112);
    painter.fillPath(Shapes::capsule(area), Theme::mix(off, on, t));
    // A 1 px hairline, inset by half its width so it stays inside the capsule.
    painter.strokePath(Shapes::insetStroke(area, area.height() / 2, 1),
        QPen(Theme::dynamic(QColor::fromRgbF(0, 0, 0, 0.06f), QColor::fromRgbF(1, 1, 1, 0.06f)).resolve(this), 1));

    const qreal diameter = area.height() - 2 * kKnobInset;
    const qreal travel = area.width() - 2 * kKnobInset - diameter;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right-to-left mirrors the travel, so an off switch has its knob on the right.
    const qreal x = area.left() + kKnobInset + travel * (rtl ? 1 - knobPosition() : knobPosition());
    const QRectF knob(x, area.top() + kKnobInset, diameter, diameter);
    QPainterPath knobShape;
    knobShape.addEllipse(knob);
    // The shadow is painted before the knob so the fill covers it: blur radius 2, half a pixel
    // down.
    SoftShadow::paint(painter, {knobShape, QColor::fromRgbF(0, 0, 0, 0.28f), 2, QPointF(0, 0.5)});
    painter.fillPath(knobShape, isDown() ? QColor(240, 240, 240) : QColor(Qt::white));

    if (hasFocus() && m_keyboardFocus)
        FocusRing::paint(painter, this, area, area.height() / 2);
}
