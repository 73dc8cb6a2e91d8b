// QuietButton.cpp: the pressed shade and the label.
#include "theme/QuietButton.h"

#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QPainter>

namespace {

constexpr qreal kPressedFill = 0.1;
constexpr qreal kRestingFill = 0.0001; // present but unseen, like the resting capsule it stands for

} // namespace

QuietButton::QuietButton(const QString &text, QWidget *parent)
    : CapsuleButton(text, {Theme::font(13, QFont::Medium), kSidePadding, kHeight, 0}, parent)
{
}

QColor QuietButton::labelColor() const
{
    return Theme::text(Theme::TextRole::Secondary).resolve(this);
}

void QuietButton::paintFace(QPainter &painter)
{
    const QRectF face = faceRect();
    const qreal fill = pressProgress() > 0 ? kPressedFill : kRestingFill;
    painter.fillPath(Shapes::capsule(face), Theme::primary().withOpacity(fill).resolve(this));
    paintLabel(painter, face);
    paintFocusRing(painter);
}
