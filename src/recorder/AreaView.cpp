// AreaView.cpp: the overlay's drawing, its drags and its cursors.
#include "recorder/AreaView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The alpha of the black laid over the screen outside the area while selecting.
constexpr double kDim = 0.38;
constexpr double kOutlineWidth = 1.5;
// The dashed outline sits 1.5 px outside the area and its dark edge 3 px outside, so neither
// covers the area's own pixels.
constexpr double kOutlineGrow = 1.5;
constexpr double kEdgeGrow = 3;
constexpr double kHandle = 10;

// QRectF's right() and bottom() are left + width and top + height, so the far edges can be
// reached. For a 1920 px wide screen at x 0, a point at x 2500 becomes 1920.
QPointF clampInto(QPointF point, const QRectF &frame)
{
    return {std::clamp(point.x(), frame.left(), frame.right()), std::clamp(point.y(), frame.top(), frame.bottom())};
}

} // namespace

AreaView::AreaView(const QRect &screenFrame, std::function<std::optional<QRectF>()> selection,
    std::function<void(const std::optional<QRectF> &)> choose, const QImage &still, QWidget *parent)
    : QWidget(parent)
    , m_screenFrame(screenFrame)
    , m_selection(std::move(selection))
    , m_choose(std::move(choose))
    , m_still(still)
{
    // Tracking delivers moves with no button held, so updateCursor can switch to the hand while
    // hovering.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    resize(screenFrame.size());
}

void AreaView::setOutlineOnly(bool outlineOnly)
{
    // Repeated calls with the same value keep a drag going and emit nothing.
    if (outlineOnly == m_outlineOnly)
        return;
    m_outlineOnly = outlineOnly;
    // A drag in progress is dropped, so later mouse events can't change the area.
    m_drag.reset();
    if (outlineOnly)
        unsetCursor();
    else
        setCursor(Qt::CrossCursor);
    update();
    // The hosting panel re-reads outline() to cut its shape.
    Q_EMIT outlineChanged();
}

std::optional<QRectF> AreaView::localSelection() const
{
    // An area that only partly lies on this screen still comes back whole. For a screen at (1920,
    // 0), the area (2000, 100, 400, 300) becomes (80, 100, 400, 300).
    const std::optional<QRectF> selection = m_selection ? m_selection() : std::nullopt;
    if (!selection || !selection->intersects(QRectF(m_screenFrame)))
        return std::nullopt;
    return selection->translated(-QPointF(m_screenFrame.topLeft()));
}

QPainterPath AreaView::outline() const
{
    QPainterPath path;
    // While selecting, the whole view takes part in the shape.
    if (!m_outlineOnly) {
        path.addRect(QRectF(rect()));
        return path;
    }
    const std::optional<QRectF> local = localSelection();
    if (!local)
        return path;
    // The ring the outline and its dark edge cover, all of it outside the area.
    const double reach = kEdgeGrow + 0.5;
    path.addRect(local->adjusted(-reach, -reach, reach, reach));
    path.addRect(*local);
    // Odd-even fill leaves the inner rectangle out, so the area itself is not part of the shape.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

// Corners are tested before the inside, so a press just inside a corner resizes rather than moves.
// A Resize is anchored at the opposite corner, a Move keeps the press's offset from the top-left,
// and a Create is anchored at the clamped press.
AreaView::Drag AreaView::beginDrag(const std::optional<QRectF> &selection, QPointF point, const QRectF &frame)
{
    if (selection) {
        const QRectF &s = *selection;
        // As seen on screen: bottom-left, bottom-right, top-left, top-right; each resizes against its opposite.
        const QPointF corners[4][2] = {
            {s.bottomLeft(), s.topRight()},
            {s.bottomRight(), s.topLeft()},
            {s.topLeft(), s.bottomRight()},
            {s.topRight(), s.bottomLeft()},
        };
        for (const auto &corner : corners) {
            // The first corner within reach wins, which matters when a small area brings its
            // corners within reach of each other.
            if (std::hypot(point.x() - corner[0].x(), point.y() - corner[0].y()) < kCornerReach)
                return {Drag::Kind::Resize, corner[1]};
        }
        if (s.contains(point))
            return {Drag::Kind::Move, point - s.topLeft()};
    }
    return {Drag::Kind::Create, clampInto(point, frame)};
}

std::optional<QRectF> AreaView::dragTo(
    const Drag &drag, const std::optional<QRectF> &selection, QPointF point, const QRectF &frame)
{
    // Clamping to this view's screen keeps a created, resized or moved area from crossing onto
    // another screen.
    const QPointF q = clampInto(point, frame);
    QRectF rect;
    switch (drag.kind) {
    case Drag::Kind::Create:
    case Drag::Kind::Resize: {
        const QPointF a = drag.point;
        // The rectangle spans the anchor and the pointer in whichever direction. With the anchor
        // at (100, 100) and the pointer at (40, 160), it is (40, 100, 60, 60).
        rect = QRectF(QPointF(std::min(q.x(), a.x()), std::min(q.y(), a.y())),
            QSizeF(std::abs(q.x() - a.x()), std::abs(q.y() - a.y())));
        break;
    }
    case Drag::Kind::Move: {
        if (!selection)
            return std::nullopt;
        const QRectF &s = *selection;
        // The size is kept and the top-left is clamped so the area stays on the frame. On a frame
        // from 0 to 1920, a 400 px wide area can start at 1520 at most.
        const double x = std::min(frame.right() - s.width(), std::max(frame.left(), q.x() - drag.point.x()));
        const double y = std::min(frame.bottom() - s.height(), std::max(frame.top(), q.y() - drag.point.y()));
        rect = QRectF(QPointF(x, y), s.size());
        break;
    }
    }
    // Each move result is snapped outward to whole pixels.
    return integral(rect);
}

QRectF AreaView::integral(const QRectF &rect)
{
    // For (10.4, 20.6, 5.2 × 3), the left is 10, the top 20, the right ceil(15.6) = 16 and the
    // bottom 24, which gives 6 × 4.
    const double left = std::floor(rect.left());
    const double top = std::floor(rect.top());
    return QRectF(left, top, std::ceil(rect.right()) - left, std::ceil(rect.bottom()) - top);
}

bool AreaView::isTooSmall(const QRectF &rect)
{
    return rect.width() < kMinimumSide || rect.height() < kMinimumSide;
}

QString AreaView::sizeText(const QRectF &rect)
{
    // The sides are truncated to whole numbers and joined by a multiplication sign.
    return QStringLiteral("%1 \u00d7 %2").arg(qint64(rect.width())).arg(qint64(rect.height()));
}

QPointF AreaView::labelCentre(const QRectF &local, double height)
{
    const double x = local.center().x();
    // The label goes 20 px below the area when more than 30 px of screen remain below it.
    // Otherwise it goes inside, above the bottom edge. On a 1080 px screen with the bottom at
    // 1060, its centre is at 1040.
    if (height - local.bottom() > 30)
        return {x, local.bottom() + 20};
    return {x, local.bottom() - 20};
}

QList<qreal> AreaView::dashPattern()
{
    // Qt counts dash lengths in pen widths, so dividing gives 6 px dashes and 4 px gaps.
    return {6 / kOutlineWidth, 4 / kOutlineWidth};
}

void AreaView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const std::optional<QRectF> local = localSelection();
    const std::optional<QRectF> selection = m_selection ? m_selection() : std::nullopt;

    if (!m_outlineOnly) {
        // The still is null when composited, and then the dimming is see-through.
        if (!m_still.isNull())
            painter.drawImage(bounds, m_still);
        QPainterPath dim;
        dim.addRect(bounds);
        // The odd-even hole leaves the area undimmed.
        if (local)
            dim.addRect(*local);
        dim.setFillRule(Qt::OddEvenFill);
        painter.fillPath(dim, QColor::fromRgbF(0, 0, 0, kDim));
    }

    if (local) {
        QPen dashed(QColor::fromRgbF(1, 1, 1, 0.95), kOutlineWidth);
        dashed.setDashPattern(dashPattern());
        dashed.setDashOffset(0);
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(local->adjusted(-kOutlineGrow, -kOutlineGrow, kOutlineGrow, kOutlineGrow));
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.35), 1));
        painter.drawRect(local->adjusted(-kEdgeGrow, -kEdgeGrow, kEdgeGrow, kEdgeGrow));
        // In outline-only mode, only the two rectangles are drawn: no handles and no label.
        if (m_outlineOnly)
            return;
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.30), 0.75));
        painter.setBrush(Qt::white);
        for (const QPointF corner : {local->topLeft(), local->topRight(), local->bottomLeft(), local->bottomRight()})
            painter.drawEllipse(QRectF(corner - QPointF(kHandle / 2, kHandle / 2), QSizeF(kHandle, kHandle)));
        // `selection` is set whenever `local` is, and the translation keeps the size, so the label
        // shows the global area's size.
        drawLabel(painter, sizeText(*selection), labelCentre(*local, bounds.height()), false);
        return;
    }
    // The hint shows only when there is no area anywhere. An area on another screen gives this
    // screen neither a hint nor a label.
    if (!m_outlineOnly && !selection)
        drawLabel(painter, QString::fromUtf8(kHint), bounds.center(), true);
}

void AreaView::drawLabel(QPainter &painter, const QString &text, QPointF centre, bool large)
{
    // The interface font's digits are all one width, so a changing size doesn't make the label jitter.
    QFont font = painter.font();
    font.setPixelSize(large ? 15 : 11);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QSizeF margin = large ? QSizeF(18, 10) : QSizeF(9, 4);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QSizeF size(textSize.width() + 2 * margin.width(), textSize.height() + 2 * margin.height());
    const QRectF background(centre - QPointF(size.width() / 2, size.height() / 2), size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.08, 0.08, 0.08, 0.78));
    // A radius of half the height gives the background rounded ends.
    painter.drawRoundedRect(background, size.height() / 2, size.height() / 2);
    painter.setPen(Qt::white);
    painter.drawText(background, Qt::AlignCenter, text);
}

void AreaView::mousePressEvent(QMouseEvent *event)
{
    if (m_outlineOnly || event->button() != Qt::LeftButton || !m_selection)
        return;
    // The selection and the drag work in global coordinates, so the press is moved off the view's
    // origin.
    const QPointF global = event->position() + QPointF(m_screenFrame.topLeft());
    m_drag = beginDrag(m_selection(), global, QRectF(m_screenFrame));
    if (m_drag->kind == Drag::Kind::Move)
        setCursor(Qt::ClosedHandCursor);
}

void AreaView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_outlineOnly)
        return;
    if (!m_drag || !m_selection) {
        updateCursor(event->position());
        return;
    }
    const QPointF global = event->position() + QPointF(m_screenFrame.topLeft());
    // Each move replaces the whole selection through m_choose, which redraws every view.
    if (const std::optional<QRectF> area = dragTo(*m_drag, m_selection(), global, QRectF(m_screenFrame)); area && m_choose)
        m_choose(area);
}

void AreaView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_outlineOnly || !m_drag)
        return;
    // A drag is only started when the getter exists. A press with no drag gives a zero-size area,
    // and an area too small on release is cleared.
    if (const std::optional<QRectF> selection = m_selection(); selection && isTooSmall(*selection) && m_choose)
        m_choose(std::nullopt);
    m_drag.reset();
    updateCursor(event->position());
}

void AreaView::updateCursor(QPointF local)
{
    const std::optional<QRectF> area = localSelection();
    // The area is shrunk by kHandInset on each side, so near its edges and corners the cross
    // stays, signalling a resize or a new area.
    const bool inside = area && area->adjusted(kHandInset, kHandInset, -kHandInset, -kHandInset).contains(local);
    setCursor(inside ? Qt::OpenHandCursor : Qt::CrossCursor);
}
