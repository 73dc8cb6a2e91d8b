// RowDivider.cpp: one filled line.
#include "theme/RowDivider.h"

#include "theme/Theme.h"

#include <QPainter>

RowDivider::RowDivider(qreal inset, QWidget *parent)
    : QWidget(parent)
    , m_inset(inset)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Clicks pass through the hairline to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RowDivider::setInset(qreal inset)
{
    m_inset = inset;
    update();
}

void RowDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At width 300 with inset 48, the line is 252 long and starts at x = 48, or at 0 in
    // right-to-left layouts so the gap stays on the leading side; an inset wider than the widget
    // gives no line.
    const qreal length = std::max(0.0, width() - m_inset);
    const qreal x = layoutDirection() == Qt::RightToLeft ? 0 : m_inset;
    painter.fillRect(QRectF(x, 0, length, 1), Theme::rowDivider().resolve(this));
}
