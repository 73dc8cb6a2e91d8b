// PrivacyPill.cpp: the badge's size and painting.
#include "tour/PrivacyPill.h"

#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Sizes and paints the privacy badge. sizeHint adds both side paddings, the icon side for a 12 px
// font, the gap and the text's advance, and the constructor fixes the widget to that size.
// paintEvent fills a capsule with a radius of half the height, then draws the icon vertically
// centred at the left padding and the text after it, both in the accent colour.
const QString kSymbol = QStringLiteral("lock.shield.fill");

QFont textFont()
{
    return Theme::font(12, QFont::Medium);
}

} // namespace

PrivacyPill::PrivacyPill(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(text());
    setFixedSize(sizeHint());
}

QString PrivacyPill::text()
{
    return QStringLiteral("Your clicks never leave your computer.");
}

QSize PrivacyPill::sizeHint() const
{
    const qreal width = kSidePadding * 2 + Icons::sideForFontSize(12) + kSpacing
        + QFontMetricsF(textFont()).horizontalAdvance(text());
    // Rounded up so the last glyph of a fractional advance isn't clipped.
    return QSize(int(std::ceil(width)), kHeight);
}

void PrivacyPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), kHeight / 2.0, kHeight / 2.0);
    painter.fillPath(capsule, Theme::accentSoft().resolve(this));
    const QColor accent = Theme::accent().resolve(this);
    const qreal side = Icons::sideForFontSize(12);
    Icons::paint(painter, QRectF(kSidePadding, (height() - side) / 2, side, side), kSymbol, accent);
    painter.setFont(textFont());
    painter.setPen(accent);
    const qreal x = kSidePadding + side + kSpacing;
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
