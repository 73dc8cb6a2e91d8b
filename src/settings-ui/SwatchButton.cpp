// SwatchButton.cpp: the dot, its rim, the selection ring and the round hit area.
#include "settings-ui/SwatchButton.h"

#include "model/HexColor.h"
#include "theme/AccessibleRole.h"
#include "theme/FocusRing.h"
#include "theme/Theme.h"

#include <QFocusEvent>
#include <QPainter>

#include <cmath>

// Draws one swatch as a filled circle with a thin translucent black rim inside it and, while
// selected, an accent ring at the outer edge. A focus ring is added only when focus came from the
// keyboard. The widget is a fixed square of ceil(16 + 2 × 2.5) = 21 points, and clicks count only
// inside its inscribed circle. The selected state is mirrored to assistive technology as it
// changes. The hex text is parsed at every paint, and the system grey is used when it fails to
// parse.
SwatchButton::SwatchButton(const QString &hex, QWidget *parent)
    : QAbstractButton(parent)
    , m_hex(hex)
{
    static const bool registered = (AccessibleRole::set("SwatchButton", QAccessible::Button), true);
    Q_UNUSED(registered);
    const int side = int(std::ceil(kDot + 2 * kPadding));
    setFixedSize(side, side);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Colour ") + hex);
    AccessibleRole::setSelected(this, false);
}

QSize SwatchButton::sizeHint() const
{
    const int side = int(std::ceil(kDot + 2 * kPadding));
    return {side, side};
}

void SwatchButton::setSelected(bool selected)
{
    // Returning early on an unchanged value avoids a redundant accessibility update and repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    AccessibleRole::setSelected(this, selected);
    update();
}

QColor SwatchButton::fill() const
{
    if (const auto rgb = HexColor::parse(m_hex))
        return QColor(QRgb(*rgb)); // opaque: QColor ignores the unused alpha byte
    return Theme::system(Theme::SystemColor::Gray).resolve(this);
}

void SwatchButton::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QAbstractButton::focusInEvent(event);
}

bool SwatchButton::hitButton(const QPoint &pos) const
{
    // The half-pixel offset measures from the pixel's centre. On the 21-point square the centre is
    // (10.5, 10.5), so pixel (0, 10) gives d = (-10, 0), and 100 ≤ 10.5² puts it inside.
    const QPointF d = QPointF(pos) + QPointF(0.5, 0.5) - QRectF(rect()).center();
    const qreal r = width() / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void SwatchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0, 0, kDot + 2 * kPadding, kDot + 2 * kPadding);
    const QRectF dot = whole.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    painter.drawEllipse(dot);
    // Edges drawn inside their outlines: the pen runs half its width in from the circle.
    QColor rim(Qt::black);
    rim.setAlphaF(float(kRimOpacity));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rim, kRimWidth));
    painter.drawEllipse(dot.adjusted(kRimWidth / 2, kRimWidth / 2, -kRimWidth / 2, -kRimWidth / 2));
    if (m_selected) {
        painter.setPen(QPen(Theme::accent().resolve(this), kRingWidth));
        // The 1.5-point ring covers the outermost band of the 2.5-point padding, which leaves 1
        // point clear between the ring and the dot.
        painter.drawEllipse(whole.adjusted(kRingWidth / 2, kRingWidth / 2, -kRingWidth / 2, -kRingWidth / 2));
    }
    if (hasFocus() && m_keyboardFocus)
        FocusRing::paint(painter, this, whole, whole.width() / 2);
}
