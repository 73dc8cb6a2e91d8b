// ScrollStyleChip.cpp: the chip's face, its hover shade and its state for assistive technology.
#include "settings-ui/ScrollStyleChip.h"

#include "theme/AccessibleRole.h"
#include "theme/AnimatedValue.h"
#include "theme/FocusRing.h"
#include "theme/Icons.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

ScrollStyleChip::ScrollStyleChip(const ScrollSound &sound, QWidget *parent)
    : PressableButton(parent)
    , m_sound(sound)
    , m_hover(new AnimatedValue(0, this))
{
    // A function-local static is initialised once per program, so the role is registered on the
    // first chip only. The comma operator yields true for the flag.
    static const bool registered = (AccessibleRole::set("ScrollStyleChip", QAccessible::Button), true);
    Q_UNUSED(registered);
    // Every step of the hover animation repaints the chip.
    m_hover->onChange = [this] { update(); };
    setAttribute(Qt::WA_Hover);
    // Equal shares of a grid row, however long the name.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setToolTip(sound.blurb());
    setAccessibleName(sound.name() + QStringLiteral(" scroll sound"));
    setAccessibleDescription(sound.blurb());
    // Set explicitly because setSelected(false) returns early while m_selected is already false,
    // so it would never report the initial state.
    AccessibleRole::setSelected(this, false);
}

QString ScrollStyleChip::symbolFor(const ScrollSound &sound)
{
    // A sound with no scroll style gets the link symbol.
    if (!sound.scrollStyle())
        return QStringLiteral("link");
    switch (*sound.scrollStyle()) {
    case ScrollStyle::Fine:
        return QStringLiteral("minus");
    case ScrollStyle::Ratchet:
        return QStringLiteral("gearshape");
    case ScrollStyle::Detent:
        return QStringLiteral("circle.dotted");
    case ScrollStyle::Soft:
        return QStringLiteral("drop");
    case ScrollStyle::Bubble:
        return QStringLiteral("bubble.left");
    case ScrollStyle::Zipper:
        return QStringLiteral("line.3.horizontal");
    case ScrollStyle::Rotary:
        return QStringLiteral("phone");
    case ScrollStyle::Silent:
        return QStringLiteral("speaker.slash");
    }
    // Reached only for a value outside the listed cases; it yields no symbol.
    return QString();
}

void ScrollStyleChip::setSelected(bool selected)
{
    // An unchanged state skips both the accessibility update and the repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    AccessibleRole::setSelected(this, selected);
    update();
}

double ScrollStyleChip::hoverAmount() const
{
    return m_hover->value();
}

QFont ScrollStyleChip::nameFont() const
{
    return Theme::font(kNameSize, m_selected ? QFont::DemiBold : QFont::Normal);
}

QSize ScrollStyleChip::sizeHint() const
{
    // The name is measured in DemiBold, the weight used when selected, so the hint stays the same
    // either way. The width is 2×8 + 14 + 6, that is 36, plus the name's advance.
    const qreal name = QFontMetricsF(Theme::font(kNameSize, QFont::DemiBold)).horizontalAdvance(m_sound.name());
    return QSize(int(std::ceil(2 * kPadding + kSymbolFrame + kSpacing + name)), kHeight);
}

QSize ScrollStyleChip::minimumSizeHint() const
{
    // A minimum width of 10 lets grid columns squeeze the chip; paintFace then shrinks or cuts the
    // name to fit.
    return QSize(10, kHeight);
}

QPainterPath ScrollStyleChip::hitShape() const
{
    // The same rounded rectangle that paintFace fills and outlines.
    return Shapes::roundedRect(QRectF(rect()), kRadius);
}

void ScrollStyleChip::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    PressableButton::enterEvent(event);
}

void ScrollStyleChip::leaveEvent(QEvent *event)
{
    setHovering(false);
    PressableButton::leaveEvent(event);
}

void ScrollStyleChip::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // The eased value, not m_hovering, drives the shade, so leaving fades it out instead of
    // dropping it.
    m_hover->animateTo(hovering ? 1 : 0, Theme::hover());
}

void ScrollStyleChip::paintFace(QPainter &painter)
{
    const QRectF face(rect());
    painter.setPen(Qt::NoPen);
    if (m_selected) {
        painter.setBrush(Theme::accentSoft().resolve(this));
        painter.drawPath(Shapes::roundedRect(face, kRadius));
    } else if (const double t = std::clamp(hoverAmount(), 0.0, 1.0); t > 0) {
        painter.setBrush(Theme::primary().withOpacity(0.05 * t).resolve(this));
        painter.drawPath(Shapes::roundedRect(face, kRadius));
    }
    // The selected edge is drawn slightly heavier and in accent. The same width goes to
    // insetStroke so the path matches the pen.
    const qreal edge = m_selected ? 1.25 : 1;
    painter.setPen(QPen(m_selected ? Theme::accent().resolve(this) : Theme::boxStroke().resolve(this), edge));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Shapes::insetStroke(face, kRadius, edge));

    const QColor symbolColour =
        m_selected ? Theme::accent().resolve(this) : Theme::text(Theme::TextRole::Secondary).resolve(this);
    // The symbol is centred in a 14-wide frame that starts at the padding, at 8.
    const qreal side = Icons::sideForFontSize(kSymbolSize);
    const QRectF symbolFrame(kPadding, 0, kSymbolFrame, face.height());
    Icons::paint(painter, QRectF(symbolFrame.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
        symbolFor(m_sound), symbolColour);

    const qreal nameLeft = kPadding + kSymbolFrame + kSpacing;
    // The name runs from x = 28 (8 + 14 + 6) to 8 short of the right edge. The max keeps the width
    // at zero instead of negative when the chip is narrower than 36.
    const QRectF nameArea(nameLeft, 0, std::max<qreal>(0, face.width() - kPadding - nameLeft), face.height());
    painter.setPen(Theme::primary().resolve(this));
    // The name shrinks down to kNameShrink of its size before it is cut.
    Theme::drawFittedText(painter, nameArea, Qt::AlignLeading | Qt::AlignVCenter, m_sound.name(), nameFont(), kNameShrink);
    if (showsFocusRing())
        FocusRing::paint(painter, this, face, kRadius);
}
