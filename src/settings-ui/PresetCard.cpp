// PresetCard.cpp: the card's face, painted in one pass so that the whole of it shrinks together when pressed.
#include "settings-ui/PresetCard.h"

#include "settings-ui/PresetGlyph.h"
#include "theme/AccessibleRole.h"
#include "theme/AnimatedValue.h"
#include "theme/FocusRing.h"
#include "theme/Icons.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Function-static, so the ease-out curve is built once and its reference stays valid for every
// card.
const Motion &reducedChange()
{
    static const Motion m = Motion::easeOut(0.15);
    return m;
}

QFont titleFont()
{
    return Theme::font(PresetCard::kTitleSize, QFont::DemiBold);
}

QFont taglineFont()
{
    return Theme::font(PresetCard::kTaglineSize);
}

// Two lines always: the tagline's own room, whether it takes one line or two.
qreal taglineHeight()
{
    const QFontMetricsF metrics(taglineFont());
    // Room for two lines: the first line's height plus one more line spacing. For example, a
    // height of 13 and a line spacing of 14 give 27.
    return metrics.height() + metrics.lineSpacing();
}

// `text` wrapped to `width` in at most two lines, the second elided when more would follow.
void paintTagline(QPainter &painter, const QRectF &area, const QString &text, Qt::LayoutDirection direction)
{
    const QFont font = taglineFont();
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    int shown = 0;
    // Creates at most two lines, each as wide as the area and one line spacing below the last; the
    // `shown` count stops the loop after the second.
    for (QTextLine line = layout.createLine(); line.isValid() && shown < 2; line = layout.createLine(), ++shown) {
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y));
        y += metrics.lineSpacing();
    }
    layout.endLayout();
    // The loop's last step may create a third line before the count stops it, so only the first
    // two are drawn.
    const int lines = layout.lineCount();
    for (int i = 0; i < std::min(lines, 2); ++i) {
        const QTextLine line = layout.lineAt(i);
        // Only the second line can be `last`, and only when text remains after it. For example,
        // with 100 characters and the second line ending at 70, the rest is elided into that line.
        const bool last = i == 1 && line.textStart() + line.textLength() < text.size();
        if (!last) {
            line.draw(&painter, area.topLeft());
            continue;
        }
        // More than two lines' worth: the rest of the text, elided, stands for the second line.
        painter.setFont(font);
        // Takes everything from the second line's start, not just its own words, and elides it to
        // one line width.
        const QString rest = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, area.width());
        // Drawn at the second line's own y, so it sits where that line would have been.
        painter.drawText(QRectF(area.left(), area.top() + line.y(), area.width(), metrics.height()),
            int(Qt::AlignLeading | Qt::AlignTop) | Qt::TextSingleLine, rest);
    }
}

} // namespace

PresetCard::PresetCard(Preset preset, QWidget *parent)
    : PressableButton(parent)
    , m_preset(preset)
{
    // The comma expression registers the accessible role once per process, the first time any card
    // is built.
    static const bool registered = (AccessibleRole::set("PresetCard", QAccessible::Button), true);
    Q_UNUSED(registered);
    // The active look and the hover edge each animate separately, and each one repaints the card
    // on every step.
    m_activeValue = new AnimatedValue(0, this);
    m_activeValue->onChange = [this] { update(); };
    m_hover = new AnimatedValue(0, this);
    m_hover->onChange = [this] { update(); };
    setAttribute(Qt::WA_Hover);
    // The horizontal size policy is Ignored so that the strip alone decides each card's width; the
    // height stays fixed at the size hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
    setAccessibleName(presetTitle(preset) + QStringLiteral(" preset"));
    setAccessibleDescription(presetTagline(preset));
    updateAccessibleState();
}

void PresetCard::setActive(bool active, bool animated)
{
    // Repeating the current state returns early, so a running animation is not restarted.
    if (active == m_active)
        return;
    m_active = active;
    // Without animation the value jumps at once, as the strip does for its first state.
    if (animated)
        m_activeValue->animateTo(active ? 1 : 0, Theme::reduceMotion() ? reducedChange() : Theme::selectSpring());
    else
        m_activeValue->setValue(active ? 1 : 0);
    updateAccessibleState();
    update();
}

void PresetCard::updateAccessibleState()
{
    AccessibleRole::setSelected(this, m_active);
}

double PresetCard::activeProgress() const
{
    return m_activeValue->value();
}

double PresetCard::hoverProgress() const
{
    return m_hover->value();
}

double PresetCard::checkOpacity() const
{
    // The spring can overshoot past 0 or 1; opacity is clamped to that range.
    return std::clamp(m_activeValue->value(), 0.0, 1.0);
}

double PresetCard::checkScale() const
{
    if (Theme::reduceMotion())
        return 1;
    // Scales linearly from 0.4 when inactive to 1 when active; 0.5 gives 0.7. An overshoot above 1
    // briefly draws the check larger, and values below 0 stay at 0.4.
    return 0.4 + 0.6 * std::max(0.0, m_activeValue->value());
}

QPainterPath PresetCard::hitShape() const
{
    // Clicks in the corners outside the rounded curve miss the card.
    return Shapes::roundedRect(cardRect(), kCornerRadius);
}

QSize PresetCard::sizeHint() const
{
    const qreal title = QFontMetricsF(titleFont()).height();
    // Padding, the 28-point glyph, a gap, the title, a gap, two tagline lines, then padding: 54
    // points plus the title and tagline heights.
    const qreal height = kPaddingY + PresetGlyph::kSide + kSpacing + title + kSpacing + taglineHeight() + kPaddingY;
    // The width comes from the title alone, because the tagline wraps to whatever width the card
    // gets.
    const qreal width = 2 * kPaddingX + QFontMetricsF(titleFont()).horizontalAdvance(presetTitle(m_preset));
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QSize PresetCard::minimumSizeHint() const
{
    // At least the glyph plus the side padding, 14 + 28 = 42 wide, at the full preferred height.
    return QSize(2 * kPaddingX + int(PresetGlyph::kSide), sizeHint().height());
}

void PresetCard::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    PressableButton::enterEvent(event);
}

void PresetCard::leaveEvent(QEvent *event)
{
    setHovering(false);
    PressableButton::leaveEvent(event);
}

void PresetCard::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // Each change of hover retargets the animation from its current value, so a quick enter and
    // leave reverses smoothly.
    m_hover->animateTo(hovering ? 1 : 0, Theme::hover());
}

void PresetCard::paintFace(QPainter &painter)
{
    const ColorScheme scheme = Theme::colorScheme(this);
    // The clamp keeps a spring overshoot from pushing the colour mixes below or past their end
    // colours.
    const double active = std::clamp(m_activeValue->value(), 0.0, 1.0);
    const QRectF card = cardRect();

    // The card: soft accent fill and a firm accent edge when active; a faint accent edge on hover.
    const QPainterPath shape = Shapes::roundedRect(card, kCornerRadius);
    painter.fillPath(shape, Theme::mix(Theme::box().resolve(scheme), Theme::accentSoft().resolve(scheme), active));
    const QColor rest = Theme::mix(Theme::boxStroke().resolve(scheme), Theme::accent().withOpacity(0.4).resolve(scheme),
        m_hover->value());
    // The edge thickens from 1 to 1.5 as the card becomes active.
    const qreal edge = 1 + 0.5 * active;
    painter.strokePath(Shapes::insetStroke(card, kCornerRadius, edge),
        QPen(Theme::mix(rest, Theme::accent().resolve(scheme), active), edge));

    // The label: glyph, title, tagline, top-leading.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF content = card.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    // The glyph sits in the leading top corner, which is the right side in right-to-left layouts.
    const QRectF glyph(rtl ? content.right() - PresetGlyph::kSide : content.left(), content.top(), PresetGlyph::kSide,
        PresetGlyph::kSide);
    PresetGlyph::paint(painter, glyph, presetLook(m_preset), scheme);

    const qreal titleHeight = QFontMetricsF(titleFont()).height();
    // The title spans the full content width just below the glyph; the tagline follows at the same
    // spacing.
    const QRectF title(content.left(), glyph.bottom() + kSpacing, content.width(), titleHeight);
    painter.setPen(Theme::text(Theme::TextRole::Primary).resolve(scheme));
    Theme::drawFittedText(painter, title, Qt::AlignLeading | Qt::AlignVCenter, presetTitle(m_preset), titleFont(),
        kTitleShrink);

    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(scheme));
    const QRectF tagline(content.left(), title.bottom() + kSpacing, content.width(), taglineHeight());
    paintTagline(painter, tagline, presetTagline(m_preset), layoutDirection());

    // The check mark, top-trailing, fading and growing in with the active look.
    if (checkOpacity() > 0) {
        const qreal side = Icons::sideForFontSize(kCheckSize);
        // The check sits kCheckPadding in from the top and trailing edges of the card, measured to
        // its outer side.
        const QPointF centre(rtl ? card.left() + kCheckPadding + side / 2 : card.right() - kCheckPadding - side / 2,
            card.top() + kCheckPadding + side / 2);
        painter.save();
        // Multiplies by the painter's existing opacity instead of replacing it.
        painter.setOpacity(painter.opacity() * checkOpacity());
        // Translating to the centre before scaling makes the check grow about its own middle
        // rather than the card's origin.
        painter.translate(centre);
        painter.scale(checkScale(), checkScale());
        Icons::paint(painter, QRectF(-side / 2, -side / 2, side, side), QStringLiteral("checkmark.circle.fill"),
            Theme::accent().resolve(scheme));
        painter.restore();
    }

    // The ring is painted last, over everything else, and only when showsFocusRing allows it.
    if (showsFocusRing())
        FocusRing::paint(painter, this, card, kCornerRadius);
}
