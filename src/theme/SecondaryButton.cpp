// SecondaryButton.cpp: box fill, rim and press shade.
#include "theme/SecondaryButton.h"

#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QPainter>

namespace {

constexpr qreal kPressShade = 0.08;

} // namespace

SecondaryButton::SecondaryButton(const QString &text, QWidget *parent)
    : SecondaryButton(text, Size::Default, parent)
{
}

SecondaryButton::SecondaryButton(const QString &text, Size size, QWidget *parent)
    : CapsuleButton(text,
          size == Size::Regular ? Metrics {Theme::font(kRegularFontSize, QFont::Medium), kRegularSidePadding, kRegularHeight, 0}
                                : Metrics {Theme::font(12.5, QFont::Medium), kSidePadding, kHeight, 0},
          parent)
{
}

QColor SecondaryButton::labelColor() const
{
    return Theme::primary().resolve(this);
}

void SecondaryButton::paintFace(QPainter &painter)
{
    const QRectF face = faceRect();
    const QPainterPath capsule = Shapes::capsule(face);
    painter.fillPath(capsule, Theme::box().resolve(this));
    paintLabel(painter, face);
    painter.strokePath(Shapes::insetStroke(face, face.height() / 2, 1), QPen(Theme::boxStroke().resolve(this), 1));
    const qreal shade = kPressShade * pressProgress();
    if (shade > 0)
        painter.fillPath(capsule, Theme::primary().withOpacity(shade).resolve(this));
    paintFocusRing(painter);
}
