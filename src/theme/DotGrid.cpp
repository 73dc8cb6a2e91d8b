// DotGrid.cpp: the dots' places and their painting.
#include "theme/DotGrid.h"

#include "theme/AccessibleRole.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QImage>

#include <cmath>

DotGrid::DotGrid(QWidget *parent)
    : QWidget(parent)
{
    // The static initialiser registers the accessible role only once, when the first grid is
    // built.
    static const bool registered = (AccessibleRole::set("DotGrid", QAccessible::Graphic, true), true);
    Q_UNUSED(registered);
    // Clicks fall through to the widgets under the grid.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DotGrid::setOffset(qreal offset)
{
    // The same offset needs no repaint.
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

QList<QPointF> DotGrid::dotCentres(const QSizeF &size, qreal offset)
{
    // For example, offset 20 with pitch 14 gives fmod 6, so the rows sit at y = −8, 6, 20, … while
    // y is below height + 14, and the columns at x = 7, 21, ….
    QList<QPointF> centres;
    // One row above the top, so that a scrolled grid enters from the edge.
    for (qreal y = std::fmod(offset, kPitch) - kPitch; y < size.height() + kPitch; y += kPitch)
        for (qreal x = kPitch / 2; x < size.width(); x += kPitch)
            centres.append(QPointF(x, y));
    return centres;
}

void DotGrid::paintDots(QPainter &painter, const QSizeF &size, qreal offset, const QColor &color,
    const std::function<bool(const QPointF &)> &keep)
{
    const QList<QPointF> centres = dotCentres(size, offset);
    if (centres.isEmpty())
        return;
    // The dot as it falls within its pixel, in a small image at the device's pixel ratio.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    constexpr int kSprite = 4;
    const QPointF first = centres.first();
    // All centres are whole multiples of 14 apart, so they share this sub-pixel phase. For
    // example, offset 3.4 puts the first row at −10.6, and the phase in y is 0.4.
    const QPointF phase(first.x() - std::floor(first.x()), first.y() - std::floor(first.y()));
    // The sprite is 4 device-independent pixels square; at a pixel ratio of 2 it has 8×8 device
    // pixels.
    QImage sprite(QSize(kSprite, kSprite) * dpr, QImage::Format_ARGB32_Premultiplied);
    sprite.setDevicePixelRatio(dpr);
    sprite.fill(Qt::transparent);
    {
        QPainter p(&sprite);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // The dot sits at the sprite's middle plus the phase. The sprite is copied to
        // floor(centre) − 2, so the dot lands on floor(centre) + phase, which is the true centre.
        const QPointF c = QPointF(kSprite / 2, kSprite / 2) + phase;
        p.drawEllipse(QRectF(c.x() - kDiameter / 2, c.y() - kDiameter / 2, kDiameter, kDiameter));
    }
    // An empty `keep` keeps every dot.
    for (const QPointF &centre : centres)
        if (!keep || keep(centre))
            painter.drawImage(QPointF(std::floor(centre.x()) - kSprite / 2, std::floor(centre.y()) - kSprite / 2), sprite);
}

void DotGrid::paint(QPainter &painter, const QSizeF &size, qreal offset, const QColor &color,
    const std::function<qreal(const QPointF &)> &strength)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal r = kDiameter / 2;
    const QList<QPointF> centres = dotCentres(size, offset);
    // Without `strength`, every dot has the same opacity, so the sprite copy in paintDots draws
    // them.
    if (!strength) {
        paintDots(painter, size, offset, color);
        painter.restore();
        return;
    }
    // Each dot's alpha is the colour's alpha times the strength capped at 1; for example, 0.6 ×
    // 0.5 gives 0.3. A strength of 0 or less skips the dot.
    const qreal alpha = color.alphaF();
    QColor dot = color;
    for (const QPointF &centre : centres) {
        const qreal s = strength(centre);
        if (s <= 0)
            continue;
        dot.setAlphaF(float(alpha * std::min<qreal>(s, 1)));
        painter.setBrush(dot);
        painter.drawEllipse(QRectF(centre.x() - r, centre.y() - r, kDiameter, kDiameter));
    }
    painter.restore();
}

void DotGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colour is resolved at every paint, so the grid follows the appearance.
    paint(painter, size(), m_offset, Theme::padDot().resolve(this));
}
