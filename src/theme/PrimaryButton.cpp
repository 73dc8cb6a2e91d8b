// PrimaryButton.cpp: fill, rim, glow and press shade. The glow is a graphics effect so that it can spread
// below the button without the button taking more room in its layout.
#include "theme/PrimaryButton.h"

#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

namespace {

constexpr qreal kRestingGlowOpacity = 0.3;
constexpr qreal kPressedGlowOpacity = 0.15;
constexpr qreal kRestingGlowRadius = 6;
constexpr qreal kPressedGlowRadius = 2;
constexpr qreal kGlowDrop = 2;
constexpr qreal kPressShade = 0.12;
constexpr qreal kDisabledOpacity = 0.5;

// Linear blend: t = 0 gives `from` and t = 1 gives `to`, so half pressed gives a glow opacity of
// 0.225 and a radius of 4.
qreal mix(qreal from, qreal to, qreal t)
{
    return from + (to - from) * t;
}

} // namespace

PrimaryButton::PrimaryButton(const QString &text, QWidget *parent)
    : PrimaryButton(text, Size::Default, parent)
{
}

// Only Size::Regular takes the Regular metrics, with no minimum width; every other size, Default
// included, gets 14-point text, 36 high and at least 112 wide.
PrimaryButton::PrimaryButton(const QString &text, Size size, QWidget *parent)
    : CapsuleButton(text,
          size == Size::Regular
              ? Metrics {Theme::font(kRegularFontSize, QFont::DemiBold), kRegularSidePadding, kRegularHeight, 0}
              : Metrics {Theme::font(14, QFont::DemiBold), kSidePadding, kHeight, kMinimumWidth},
          parent)
{
    // The shadow calls this function for its parameters each time it draws, so the glow reflects
    // the current press progress and enabled state.
    m_shadow = new SoftShadow(
        [this] {
            const qreal t = pressProgress();
            const qreal scale = currentScale();
            const QPointF centre = faceRect().center();
            // The capsule is scaled by currentScale about the face centre, so the glow shrinks
            // together with the face.
            const QTransform toFace = QTransform::fromTranslate(centre.x(), centre.y())
                                          .scale(scale, scale)
                                          .translate(-centre.x(), -centre.y());
            QColor glow = Theme::accent().resolve(this);
            // The glow fades from 0.3 to 0.15 as the press goes in, and is halved again when the
            // button is disabled.
            glow.setAlphaF(
                float(mix(kRestingGlowOpacity, kPressedGlowOpacity, t) * (isEnabled() ? 1 : kDisabledOpacity)));
            return SoftShadow::Params {toFace.map(Shapes::capsule(faceRect())), glow,
                mix(kRestingGlowRadius, kPressedGlowRadius, t), QPointF(0, kGlowDrop)};
        },
        this);
    // The reach covers the largest blur, the resting radius of 6 times 1.5, plus 1, plus the drop
    // of 2, which is 12 points beyond the shape.
    m_shadow->setReach(kRestingGlowRadius * 1.5 + 1 + kGlowDrop);
    setGraphicsEffect(m_shadow);
}

void PrimaryButton::pressProgressChanged()
{
    update();
    m_shadow->update(); // the glow follows the press
}

void PrimaryButton::paintFace(QPainter &painter)
{
    const QRectF face = faceRect();
    const QPainterPath capsule = Shapes::capsule(face);
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);

    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, gradientTop());
    fill.setColorAt(1, Theme::accent().resolve(this));
    painter.fillPath(capsule, fill);
    paintLabel(painter, face);
    // The rim is stroked after the label and stays inside the capsule's edge.
    painter.strokePath(Shapes::insetStroke(face, face.height() / 2, 1), QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
    // The shade deepens with the press up to 12% black, and is 6% halfway.
    const qreal shade = kPressShade * pressProgress();
    if (shade > 0)
        painter.fillPath(capsule, QColor::fromRgbF(0, 0, 0, float(shade)));
    paintFocusRing(painter);
}

void PrimaryButton::changeEvent(QEvent *event)
{
    // The glow's opacity depends on isEnabled, so the effect has to redraw when the enabled state
    // changes.
    if (event->type() == QEvent::EnabledChange)
        m_shadow->update();
    CapsuleButton::changeEvent(event);
}
