// SecondaryButton.cpp: box fill, rim and press shade.
#include "theme/SecondaryButton.h"

#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QPainter>

namespace {

// Peak opacity of the primary-colour wash laid over a pressed capsule; it is scaled by
// pressProgress(), so a press halfway through its easing adds a wash of 0.04.
constexpr qreal kPressShade = 0.08;

} // namespace

SecondaryButton::SecondaryButton(const QString &text, QWidget *parent)
    : SecondaryButton(text, Size::Default, parent)
{
}

SecondaryButton::SecondaryButton(const QString &text, Size size, QWidget *parent)
    : CapsuleButton(text, metrics(size), parent)
{
}

CapsuleButton::Metrics SecondaryButton::metrics(Size size)
{
    // Regular and Large take their font sizes, paddings and heights from the inherited
    // CapsuleButton constants; Default leaves the switch and gets the 12.5-point metrics below.
    switch (size) {
    case Size::Regular:
        return {Theme::font(kRegularFontSize, QFont::Medium), kRegularSidePadding, kRegularHeight, 0};
    case Size::Large:
        return {Theme::font(kLargeFontSize, QFont::Medium), kLargeSidePadding, kLargeHeight, 0};
    case Size::Default:
        break;
    }
    return {Theme::font(12.5, QFont::Medium), kSidePadding, kHeight, 0};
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
    // The label is painted before the rim and the press shade, so the shade tints the text as well
    // as the fill.
    paintLabel(painter, face);
    painter.strokePath(Shapes::insetStroke(face, face.height() / 2, 1), QPen(Theme::boxStroke().resolve(this), 1));
    const qreal shade = kPressShade * pressProgress();
    // When not pressed, pressProgress() gives zero, so the extra fill is skipped entirely.
    if (shade > 0)
        painter.fillPath(capsule, Theme::primary().withOpacity(shade).resolve(this));
    paintFocusRing(painter);
}
