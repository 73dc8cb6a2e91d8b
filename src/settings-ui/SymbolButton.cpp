// SymbolButton.cpp: sizing, the symbol and the focus ring.
#include "settings-ui/SymbolButton.h"

#include "theme/FocusRing.h"
#include "theme/Icons.h"

#include <QFocusEvent>
#include <QPainter>

#include <cmath>

namespace {

// Paints a symbol centred in a square button sized from a font size, and draws it half transparent
// while pressed or disabled. A focus ring goes around the whole widget only after keyboard focus.
// The 2-point margin on each side of the symbol leaves room for that ring, so the hint is
// ceil(side + 4).
constexpr qreal kFocusMargin = 2;

} // namespace

SymbolButton::SymbolButton(const QString &symbol, qreal fontSize, const DynamicColor &color, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_color(color)
    , m_side(Icons::sideForFontSize(fontSize))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolButton::sizeHint() const
{
    const int side = int(std::ceil(m_side + 2 * kFocusMargin));
    return QSize(side, side);
}

void SymbolButton::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QAbstractButton::focusInEvent(event);
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity is set before both paints, so a pressed or disabled button's focus ring is
    // dimmed too.
    if (!isEnabled() || isDown())
        painter.setOpacity(0.5);
    const QRectF box(QRectF(rect()).center() - QPointF(m_side / 2, m_side / 2), QSizeF(m_side, m_side));
    Icons::paint(painter, box, m_symbol, m_color.resolve(this));
    if (hasFocus() && m_keyboardFocus)
        FocusRing::paint(painter, this, QRectF(rect()), rect().height() / 2.0, 1.5);
}
