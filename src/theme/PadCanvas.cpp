// PadCanvas.cpp: the touch list's edits with their glows, the grid's scroll, and the pad's painting.
#include "theme/PadCanvas.h"

#include "base/Scheduler.h"
#include "theme/DotGrid.h"
#include "theme/PadSurface.h"
#include "theme/Theme.h"
#include "theme/TouchSpot.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

#include <QLineF>

#include <algorithm>
#include <cmath>

PadCanvas::PadCanvas(Scheduler &scheduler, QWidget *parent)
    : QWidget(parent)
    , m_scheduler(scheduler)
    , m_surface(new PadSurface(this))
{
    // The surface's mouse callbacks feed press, release and scroll.
    m_surface->onDown = [this](QPointF point, Button button) { press(point, button); };
    m_surface->onUp = [this](Button button) { release(button); };
    m_surface->onScroll = [this](qreal dy) { scroll(dy); };
}

PadCanvas::~PadCanvas() = default;

const TouchSpot *PadCanvas::spot(std::uint64_t id) const
{
    const auto it = m_spots.find(id);
    return it == m_spots.end() ? nullptr : it->second.get();
}

qreal PadCanvas::scrolledOffset(qreal offset, qreal dy)
{
    // fmod keeps the sign of the sum. Offset 10 and dy 9 give 19 mod 14 = 5; offset 0 and dy -3
    // give -3.
    return std::fmod(offset + dy, DotGrid::kPitch);
}

void PadCanvas::press(QPointF point, Button button)
{
    markTouched();
    const Touch &touch = m_touches.press(point, button);
    const std::uint64_t id = touch.id;
    // The repaint callback keeps the id, not the spot. It looks the spot up each time, so a call
    // after removal repaints nothing.
    auto glow = std::make_unique<TouchSpot>(point, [this, id] {
        if (const TouchSpot *s = spot(id))
            update(s->bounds().toAlignedRect());
    });
    update(glow->bounds().toAlignedRect());
    m_spots.emplace(id, std::move(glow));
    // Drops and repaints the spot of any touch the list no longer holds after this press.
    syncSpots();
    Q_EMIT touchesChanged();
    Q_EMIT pressed(button);
}

void PadCanvas::release(Button button)
{
    const std::optional<std::uint64_t> id = m_touches.release(button);
    // A release with no matching press in the list is ignored.
    if (!id)
        return;
    if (const auto it = m_spots.find(*id); it != m_spots.end())
        it->second->release();
    m_scheduler.after(kRemovalDelay, this, [this, id = *id] { forget(id); });
}

void PadCanvas::scroll(qreal dy)
{
    markTouched();
    // With reduced motion the grid does not slide, but the pad still counts as touched.
    if (Theme::reduceMotion())
        return;
    const qreal offset = scrolledOffset(m_gridOffset, dy);
    // A zero dy, or a whole pitch (offset 0 and dy 14 give 0), changes nothing and skips the
    // repaint.
    if (offset == m_gridOffset)
        return;
    m_gridOffset = offset;
    update();
}

void PadCanvas::markTouched()
{
    if (m_touched)
        return;
    m_touched = true;
    Q_EMIT touchedChanged();
}

void PadCanvas::forget(std::uint64_t id)
{
    // An id already gone from the list changes nothing and emits nothing.
    if (!m_touches.remove(id))
        return;
    syncSpots();
    Q_EMIT touchesChanged();
}

void PadCanvas::syncSpots()
{
    for (auto it = m_spots.begin(); it != m_spots.end();) {
        if (m_touches.find(it->first)) {
            ++it;
            continue;
        }
        // The area is repainted before erasing, while the spot's bounds can still be read.
        update(it->second->bounds().toAlignedRect());
        it = m_spots.erase(it);
    }
}

void PadCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(face, kCorner, kCorner);
    painter.fillPath(shape, Theme::padFill().resolve(this));

    // A rectangular clip is cheap; the rounded corners are kept by leaving out the dots beyond them and by
    // clipping to the rounded shape only the glows that reach into a corner.
    painter.save();
    painter.setClipRect(face);
    // The corners of `inner` are the centres of the rounded corners' arcs.
    const QRectF inner = face.adjusted(kCorner, kCorner, -kCorner, -kCorner);
    const auto insideCorners = [&face, &inner](const QPointF &p) {
        const QPointF nearest(std::clamp(p.x(), inner.left(), inner.right()), std::clamp(p.y(), inner.top(), inner.bottom()));
        // A dot is kept when its centre lies within kCorner minus half a dot of `inner`, so the
        // whole dot fits inside the rounded corner. Points along the straight edges are at
        // distance 0 from `inner`.
        return !face.contains(p) || QLineF(p, nearest).length() <= kCorner - DotGrid::kDiameter / 2;
    };
    DotGrid::paintDots(painter, face.size(), m_gridOffset, Theme::padDot().resolve(this), insideCorners);
    for (const Touch &touch : m_touches.touches()) {
        const auto it = m_spots.find(touch.id);
        if (it == m_spots.end())
            continue;
        const QColor colour = tint ? tint(touch.button) : TouchSpot::themeTint(touch.button).resolve(this);
        const QRectF bounds = it->second->bounds();
        // Only a glow that crosses both a horizontal and a vertical edge of `inner` reaches a
        // corner square and needs the rounded clip. A glow crossing one edge only is held by the
        // rectangle clip.
        const bool corner = (bounds.left() < inner.left() || bounds.right() > inner.right())
            && (bounds.top() < inner.top() || bounds.bottom() > inner.bottom());
        if (corner) {
            painter.save();
            painter.setClipPath(shape, Qt::IntersectClip);
        }
        it->second->paint(painter, colour);
        if (corner)
            painter.restore();
    }
    // Removes the clip before the rim is drawn.
    painter.restore();

    // The rim lies inside the edge.
    QPen rim(Theme::boxStroke().resolve(this), 1);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    // Inset by half a pixel, the 1-px line lies on pixel centres just inside the edge, with its
    // radius reduced to match.
    painter.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), kCorner - 0.5, kCorner - 0.5);
}

void PadCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The surface covers the whole canvas, so every click and wheel turn on the pad reaches it.
    m_surface->setGeometry(rect());
}
