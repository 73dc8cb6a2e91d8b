// PointerPanel.cpp: placement, the bob and the painted arrow with its label.
#include "tour/PointerPanel.h"

#include "motion/CubicBezier.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Places and paints the tray pointer. place() picks the panel's corner and direction from the icon
// and the screen holding the icon's centre, and bobAt() turns seconds since the first show into an
// offset. showEvent starts a 16 ms frame timer and an elapsed clock once, unless Reduce Motion is
// on. paintEvent lays everything out pointing up and mirrors the painter when the panel stands
// above the icon, so one layout serves both directions.
constexpr qreal kTopSpace = 4;
constexpr qreal kArrowWidth = 16;
constexpr qreal kArrowHeight = 8;
constexpr qreal kLabelHeight = 30;
constexpr qreal kLabelPadding = 14;

QFont labelFont()
{
    return Theme::font(13, QFont::DemiBold);
}

// The arrow with its tip at the top of `r`, blunted by control points just beside the tip.
QPainterPath arrowPath(const QRectF &r)
{
    QPainterPath path;
    const qreal mid = r.center().x();
    path.moveTo(mid, r.top());
    path.quadTo(mid + 2, r.top() + 1, r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.quadTo(mid - 2, r.top() + 1, mid, r.top());
    path.closeSubpath();
    return path;
}

} // namespace

PointerPanel::PointerPanel()
{
    setWindowTitle(text());
    setAccessibleName(text());
    setFixedSize(kWidth, kHeight);
    m_frame.setInterval(16);
    connect(&m_frame, &QTimer::timeout, this, [this] {
        update();
        // update() comes before the check, so the tick that stops the timer (past 0.45 × 5 = 2.25
        // s) still repaints, and bobAt() then gives the 4 px rest position.
        if (m_since.elapsed() > kBobHalf * kBobHalves * 1000)
            m_frame.stop();
    });
}

PointerPanel::Placement PointerPanel::place(const QRect &icon, const QList<QRect> &screens)
{
    const QPointF centre = QRectF(icon).center();
    int x = int(std::lround(centre.x() - kWidth / 2.0));
    Placement placement;
    // Only the first screen that contains the icon's centre is used; if none does, x stays
    // unclamped and pointsUp stays true.
    for (const QRect &screen : screens) {
        if (!QRectF(screen).contains(centre))
            continue;
        x = std::max(x, screen.left() + kScreenMargin);
        // The minimum is taken after the maximum, so the right edge wins on a narrow screen.
        // Example: screen 0–1920, icon centre 1910 gives x = 1810, which is clamped to 1920 − 200
        // − 4 = 1716.
        x = std::min(x, screen.left() + screen.width() - kWidth - kScreenMargin);
        placement.pointsUp = centre.y() < screen.top() + screen.height() / 2.0;
        break;
    }
    // top + height is the row just past the icon, so the panel starts 2 px clear of it below, or
    // ends 2 px clear of it above.
    const int y = placement.pointsUp ? icon.top() + icon.height() + kGap : icon.top() - kHeight - kGap;
    placement.origin = QPoint(x, y);
    return placement;
}

double PointerPanel::bobAt(double seconds)
{
    if (seconds <= 0)
        return 0;
    if (seconds >= kBobHalf * kBobHalves)
        return kBob;
    // Each 0.45 s half runs an eased 0→1 fraction, outwards on even halves and back on odd ones.
    // Example: 0.675 s is half 1.5, which is odd, so it gives 4 × (1 − ease(0.5)). Half 4 ends out
    // at 4.
    const double halves = seconds / kBobHalf;
    const int half = int(halves);
    const double eased = CubicBezier::easeInOut()(halves - half);
    return kBob * (half % 2 == 0 ? eased : 1 - eased);
}

void PointerPanel::setPointsUp(bool up)
{
    if (up == m_pointsUp)
        return;
    m_pointsUp = up;
    update();
}

double PointerPanel::bobOffset() const
{
    // Before the first show and under Reduce Motion the offset is 0, the unmoved position, not the
    // 4 px rest of a finished bob.
    if (!m_bobbing)
        return 0;
    return bobAt(double(m_since.elapsed()) / 1000.0);
}

void PointerPanel::showEvent(QShowEvent *event)
{
    FloatingPanel::showEvent(event);
    // m_bobbing is never reset, so a later show doesn't bob again.
    if (m_bobbing || Theme::reduceMotion())
        return;
    m_bobbing = true;
    m_since.start();
    m_frame.start();
}

void PointerPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Laid out pointing up; mirrored top to bottom when the panel stands above the icon.
    if (!m_pointsUp) {
        painter.translate(0, height());
        painter.scale(1, -1);
    }
    painter.translate(0, kTopSpace + bobOffset());
    const QFont font = labelFont();
    const qreal labelWidth = QFontMetricsF(font).horizontalAdvance(text()) + 2 * kLabelPadding;
    const QRectF arrow((width() - kArrowWidth) / 2, 0, kArrowWidth, kArrowHeight);
    const QRectF label((width() - labelWidth) / 2, kArrowHeight, labelWidth, kLabelHeight);
    QPainterPath shape = arrowPath(arrow);
    shape.addRoundedRect(label, kLabelHeight / 2, kLabelHeight / 2);
    // Winding fill makes the arrow and capsule fill as one shape, with no hole where they overlap.
    shape.setFillRule(Qt::WindingFill);
    // The shadow falls downwards on screen whichever way the panel points.
    SoftShadow::paint(painter, {shape, QColor(0, 0, 0, 64), 6, QPointF(0, m_pointsUp ? 3 : -3)});
    painter.fillPath(shape, Theme::accent().resolve(this));
    painter.setPen(Qt::white);
    painter.setFont(font);
    if (!m_pointsUp) {
        // Text reads upright: undo the mirror about the label's middle.
        painter.translate(0, label.center().y());
        painter.scale(1, -1);
        painter.translate(0, -label.center().y());
    }
    painter.drawText(label, Qt::AlignCenter, text());
}
