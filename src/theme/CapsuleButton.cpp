// CapsuleButton.cpp: sizing, label and focus ring of the capsule buttons.
#include "theme/CapsuleButton.h"

#include "theme/FocusRing.h"
#include "theme/Icons.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

// The size policy, font and text are set here, so the first sizeHint a layout asks for already
// measures the label in the style's font.
CapsuleButton::CapsuleButton(const QString &text, const Metrics &metrics, QWidget *parent)
    : PressableButton(parent)
    , m_metrics(metrics)
{
    setText(text);
    setFont(metrics.font);
    // Fixed both ways: a layout keeps the button at sizeHint, which is the label's width plus
    // padding (never below the minimum width) and exactly the style's height.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleButton::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

QPainterPath CapsuleButton::hitShape() const
{
    return Shapes::capsule(faceRect());
}

qreal CapsuleButton::labelWidth() const
{
    qreal width = QFontMetricsF(font()).horizontalAdvance(text());
    // The symbol's side follows the font's pixel size; the spacing is added only when there is
    // text, so a button with just a symbol is exactly the symbol wide.
    if (!m_symbol.isEmpty())
        width += Icons::sideForFontSize(QFontInfo(font()).pixelSize()) + (text().isEmpty() ? 0 : kSymbolSpacing);
    return width;
}

QSize CapsuleButton::sizeHint() const
{
    // For example, a label 53.2 wide with 10 at each side gives 54 + 20 = 74; with a minimum width
    // of 80 the button is 80 wide.
    const int width = int(std::ceil(labelWidth())) + 2 * m_metrics.sidePadding;
    return QSize(std::max(width, m_metrics.minimumWidth), m_metrics.height);
}

void CapsuleButton::paintLabel(QPainter &painter, const QRectF &area) const
{
    const QColor color = labelColor();
    const qreal width = labelWidth();
    // The label is centred as one block: the symbol comes first and the text follows it after
    // kSymbolSpacing.
    qreal x = area.center().x() - width / 2;
    if (!m_symbol.isEmpty()) {
        const qreal side = Icons::sideForFontSize(QFontInfo(font()).pixelSize());
        const QRectF box(x, area.center().y() - side / 2, side, side);
        Icons::paint(painter, box, m_symbol, color);
        x += side + kSymbolSpacing;
    }
    painter.setFont(font());
    painter.setPen(color);
    // The text area starts where the symbol ended and runs to the right edge, left-aligned, so the
    // text sits right after the symbol.
    const QRectF textArea(x, area.top(), area.right() - x, area.height());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

void CapsuleButton::paintFocusRing(QPainter &painter) const
{
    // A radius of half the face's height makes the ring follow the capsule's round ends.
    if (showsFocusRing())
        FocusRing::paint(painter, this, faceRect(), faceRect().height() / 2, 2.5);
}

void CapsuleButton::changeEvent(QEvent *event)
{
    // A new font changes labelWidth, so the layout has to ask for sizeHint again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    PressableButton::changeEvent(event);
}
