// TouchSpot.cpp: the glow's animation and painting.
#include "theme/TouchSpot.h"

#include "theme/Theme.h"

#include <QPainter>
#include <QRadialGradient>

// Under Reduce Motion the scale starts at its resting 1.0 and is never animated, so only the
// opacity changes; otherwise it starts at 1.1 and eases to 0.85 as the glow fades in.
TouchSpot::TouchSpot(QPointF centre, std::function<void()> onChange)
    : m_centre(centre)
    , m_reduceMotion(Theme::reduceMotion())
    , m_scale(m_reduceMotion ? 1.0 : 1.1)
    , m_opacity(0)
{
    // The scale gets a copy of the callback and the opacity then takes it by move; moving first
    // would leave nothing to copy.
    m_scale.onChange = onChange;
    m_opacity.onChange = std::move(onChange);
    const Motion appear = Motion::easeOut(kAppearSeconds);
    if (!m_reduceMotion)
        m_scale.animateTo(0.85, appear);
    m_opacity.animateTo(1, appear);
}

QRectF TouchSpot::bounds() const
{
    // Half the side at the largest scale, the 1.5 of the release swell, plus one pixel: 52 × 1.5 /
    // 2 + 1 = 40, so an 80-by-80 square around the centre.
    const qreal half = kSide * 1.5 / 2 + 1;
    return QRectF(m_centre.x() - half, m_centre.y() - half, 2 * half, 2 * half);
}

void TouchSpot::release()
{
    // A repeated release does nothing, so it can't restart the fade from the spot's current scale
    // and opacity.
    if (m_released)
        return;
    m_released = true;
    const Motion fade = Motion::easeOut(kReleaseSeconds);
    if (!m_reduceMotion)
        m_scale.animateTo(1.5, fade);
    m_opacity.animateTo(0, fade);
}

void TouchSpot::paint(QPainter &painter, const QColor &tint) const
{
    paint(painter, m_centre, scale(), opacity(), tint);
}

void TouchSpot::paint(QPainter &painter, QPointF centre, qreal scale, qreal opacity, const QColor &tint)
{
    // A glow that has faded out or shrunk to nothing draws nothing.
    if (opacity <= 0 || scale <= 0)
        return;
    // For example, at scale 0.85 the radius is 26 × 0.85 = 22.1 px.
    const qreal radius = kSide / 2 * scale;
    QColor inner = tint;
    // The centre is 0.3 of the given opacity and the rim is fully clear, so the glow softens to
    // nothing at its edge.
    inner.setAlphaF(float(0.3 * opacity));
    QColor outer = tint;
    outer.setAlphaF(0);
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, inner);
    glow.setColorAt(1, outer);
    // The save and restore keep the caller's antialiasing hint, pen and brush as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

const DynamicColor &TouchSpot::themeTint(Button button)
{
    switch (button) {
    case Button::Left:
        return Theme::accent();
    case Button::Right:
        return Theme::orange();
    case Button::Other:
        break;
    }
    // Other falls out of the switch, and so does any value the switch doesn't list, so both get
    // zest.
    return Theme::zest();
}
