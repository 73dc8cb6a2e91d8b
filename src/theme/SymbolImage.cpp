// SymbolImage.cpp: sizing and painting.
#include "theme/SymbolImage.h"

#include "theme/AccessibleRole.h"
#include "theme/Icons.h"

#include <QPainter>

#include <cmath>

// The symbol's side is worked out once from the font size and kept for sizing and painting.
SymbolImage::SymbolImage(
    const QString &name, qreal fontSize, const DynamicColor &color, int frameWidth, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_color(color)
    , m_side(Icons::sideForFontSize(fontSize))
    , m_frameWidth(frameWidth)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks pass through to whatever lies under the symbol.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The static initialiser registers the accessible role once, at the first construction.
    static const bool registered = (AccessibleRole::set("SymbolImage", QAccessible::Graphic, true), true);
    Q_UNUSED(registered);
}

QSize SymbolImage::sizeHint() const
{
    const int side = int(std::ceil(m_side));
    // A 13.4 px side and a 20 px frame give a size of 20 × 14.
    return QSize(std::max(side, m_frameWidth), side);
}

void SymbolImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A square of the symbol's side, centred in the widget whatever its size.
    const QRectF box(QRectF(rect()).center() - QPointF(m_side / 2, m_side / 2), QSizeF(m_side, m_side));
    Icons::paint(painter, box, m_name, m_color.resolve(this));
}
