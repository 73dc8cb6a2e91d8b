// LinkButton.cpp: the link's text, underline and focus ring.
#include "theme/LinkButton.h"

#include "theme/FocusRing.h"
#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Room left on each side of the content for the focus ring drawn on the widget's rect.
constexpr qreal kFocusMargin = 2;
constexpr qreal kSymbolSpacing = 4;

} // namespace

LinkButton::LinkButton(const QString &text, qreal fontSize, QWidget *parent)
    : QAbstractButton(parent)
    , m_fontSize(fontSize)
{
    setText(text);
    setFont(Theme::font(fontSize));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LinkButton::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    updateGeometry();
    update();
}

QSize LinkButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // At 13 points the symbol adds 16 + 4 = 20 pixels ahead of the text.
    const qreal symbol = m_symbol.isEmpty() ? 0 : Icons::sideForFontSize(m_fontSize) + kSymbolSpacing;
    // The margin is added twice, once per side. The height is the font's alone.
    return QSize(int(std::ceil(symbol + metrics.horizontalAdvance(text()) + 2 * kFocusMargin)),
        int(std::ceil(metrics.height())));
}

void LinkButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void LinkButton::focusInEvent(QFocusEvent *event)
{
    // The ring is drawn only for keyboard focus, so a click leaves no ring.
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QAbstractButton::focusInEvent(event);
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Dims everything drawn below, symbol and ring included.
    if (!isEnabled())
        painter.setOpacity(0.5);
    QColor color = Theme::accent().resolve(this);
    if (isDown())
        color.setAlphaF(0.6f);
    QFont f = font();
    // The underline shows only while hovered and enabled.
    f.setUnderline(m_hovered && isEnabled());
    painter.setFont(f);
    painter.setPen(color);
    QRectF area(rect());
    if (!m_symbol.isEmpty()) {
        const qreal side = Icons::sideForFontSize(m_fontSize);
        // Measured with the font as drawn. Symbol and text are centred as one block: width 100 and
        // used 60 give left 20.
        const qreal used = side + kSymbolSpacing + QFontMetricsF(f).horizontalAdvance(text());
        const qreal left = area.center().x() - used / 2;
        Icons::paint(painter, QRectF(left, area.center().y() - side / 2, side, side), m_symbol, color);
        // The text starts after the symbol and gap, left-aligned, so the block stays centred.
        area.setLeft(left + side + kSymbolSpacing);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    } else {
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    // Shown only while focused, and only when that focus came from the keyboard.
    if (hasFocus() && m_keyboardFocus)
        FocusRing::paint(painter, this, QRectF(rect()), 4, 1.5);
}
