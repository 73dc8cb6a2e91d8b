// DotGrid.cpp: the dots' places and their painting.
#include "settings-ui/DotGrid.h"

#include "settings-ui/AccessibleRole.h"
#include "settings-ui/Theme.h"

#include <QPainter>

#include <cmath>

DotGrid::DotGrid(QWidget *parent)
    : QWidget(parent)
{
    // The static makes the accessibility role register once per process, on the first grid built.
    static const bool registered = (AccessibleRole::set("DotGrid", QAccessible::Graphic, true), true);
    Q_UNUSED(registered);
    // The grid never takes mouse input, so clicks reach whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DotGrid::setOffset(qreal offset)
{
    // An unchanged offset skips the repaint.
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

QList<QPointF> DotGrid::dotCentres(const QSizeF &size, qreal offset)
{
    QList<QPointF> centres;
    // One row above the top, so that a scrolled grid enters from the edge.
    for (qreal y = std::fmod(offset, kPitch) - kPitch; y < size.height() + kPitch; y += kPitch)
        for (qreal x = kPitch / 2; x < size.width(); x += kPitch)
            centres.append(QPointF(x, y));
    // Rows start one pitch above the offset's remainder: if kPitch were 20 and the offset 45, fmod
    // gives 5 and the first row sits at -15; a negative offset leaves a negative remainder,
    // starting a row further up. Each row starts half a pitch in from the left.
    return centres;
}

void DotGrid::paint(QPainter &painter, const QSizeF &size, qreal offset, const QColor &color,
    const std::function<qreal(const QPointF &)> &strength)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal r = kDiameter / 2;
    // The colour's own alpha is kept so that strength scales it instead of replacing it.
    const qreal alpha = color.alphaF();
    QColor dot = color;
    painter.setBrush(dot);
    for (const QPointF &centre : dotCentres(size, offset)) {
        // Without a strength function every dot uses the same brush at full colour.
        if (strength) {
            const qreal s = strength(centre);
            // Dots with a strength of zero or less are not drawn at all.
            if (s <= 0)
                continue;
            // Strength above 1 is capped, so a dot never becomes more opaque than the colour
            // given.
            dot.setAlphaF(float(alpha * std::min<qreal>(s, 1)));
            painter.setBrush(dot);
        }
        painter.drawEllipse(QRectF(centre.x() - r, centre.y() - r, kDiameter, kDiameter));
    }
    // Restoring puts back the caller's pen, brush and hints, because paint may run on a painter
    // the caller goes on using.
    painter.restore();
}

void DotGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The dot colour is resolved at each paint, so it follows the current appearance.
    paint(painter, size(), m_offset, Theme::padDot().resolve(this));
}
