// OverlayWindow.cpp: window flags, and the shaped drawing used without a compositing manager.
#include "motion/OverlayWindow.h"

#include "motion/Animator.h"
#include "platform/WindowShape.h"
#include "platform/WindowStack.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <vector>

#include <xcb/xcb.h>

namespace {

// Pixels at least this opaque are kept when shaped (0.3 of full): the ripples' lines, halos and dots
// stay, the faint end of a fade goes.
constexpr int kShapeThreshold = 77;

} // namespace

OverlayWindow::OverlayWindow(Animator &animator, const QRect &frame, Kind kind, bool clickThrough, Stacking stacking)
    : LayerWidget(animator)
    , m_shaped(kind == Kind::Shaped)
    , m_managed(stacking == Stacking::Managed)
    , m_queue([&animator] { return animator.now(); })
{
    Qt::WindowFlags flags
        = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    if (stacking == Stacking::Unmanaged)
        flags |= Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint;
    if (clickThrough)
        flags |= Qt::WindowTransparentForInput;
    setWindowFlags(flags);
    if (m_shaped)
        setAttribute(Qt::WA_OpaquePaintEvent); // every repainted pixel is written, drawn or not
    else
        setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, clickThrough);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(frame);
    if (m_shaped) {
        winId(); // the native window must exist to be shaped; it shows nothing until something is drawn
        applyShape(m_shape);
    }
}

void OverlayWindow::bringToFront()
{
    if (isVisible())
        WindowStack::raiseIfCovered(windowHandle());
}

QRegion OverlayWindow::keepOpaquePixels(QImage &image, int threshold, QPoint offset)
{
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool keep = x < image.width() && qAlpha(line[x]) >= threshold;
            if (keep) {
                const QRgb straight = qUnpremultiply(line[x]);
                line[x] = qRgb(qRed(straight), qGreen(straight), qBlue(straight));
                if (start < 0)
                    start = x;
            } else {
                if (x < image.width())
                    line[x] = 0;
                if (start >= 0) {
                    runs.emplace_back(offset.x() + start, offset.y() + y, x - start, 1);
                    start = -1;
                }
            }
        }
    }
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

void OverlayWindow::paintEvent(QPaintEvent *event)
{
    if (m_shaped)
        paintShaped(event->region());
    else
        LayerWidget::paintEvent(event);
}

bool OverlayWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    if (eventType == "xcb_generic_event_t") {
        const auto type = static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f;
        // Mapped means framed by the window manager, if one runs: it has to learn the input shape now.
        if (m_managed && type == XCB_MAP_NOTIFY)
            WindowShape::renewInput(windowHandle());
        // Qt answers an expose from its copy of the window: when frames went past that copy, marking the whole
        // window dirty first has Qt paint it from the kept frame before it shows anything.
        if (type == XCB_EXPOSE && m_backingStoreBehind) {
            m_backingStoreBehind = false;
            update();
        }
    }
    return LayerWidget::nativeEvent(eventType, message, result);
}

bool OverlayWindow::putFrame(const QImage &frame, const std::vector<QRect> &pixels)
{
    // A shaped window's shape changes with its pixels, which its paint takes care of.
    if (m_shaped || !isVisible() || !windowHandle() || !windowHandle()->isExposed())
        return false;
    if (!m_pixels.put(windowHandle(), frame, pixels))
        return false;
    m_backingStoreBehind = true;
    return true;
}

quint64 OverlayWindow::storeFrame(const QImage &frame, const QRect &rect)
{
    if (m_shaped || !windowHandle())
        return 0;
    return m_pixels.store(windowHandle(), frame, rect);
}

void OverlayWindow::dropStored(quint64 stored)
{
    m_pixels.drop(stored);
}

bool OverlayWindow::canShowAhead()
{
    return !m_shaped && isVisible() && windowHandle() && windowHandle()->isExposed() && m_queue.usable(windowHandle());
}

bool OverlayWindow::queueStored(const std::vector<StoredStep> &steps)
{
    if (!canShowAhead())
        return false;
    std::vector<ServerFrameQueue::Step> queued;
    queued.reserve(steps.size());
    for (const StoredStep &step : steps)
        queued.push_back({step.at, step.stored, step.rect.translated(-step.origin), step.rect.topLeft()});
    if (!m_queue.queue(windowHandle(), queued))
        return false;
    m_backingStoreBehind = true;
    return true;
}

void OverlayWindow::cancelQueued()
{
    m_queue.cancel();
}

void OverlayWindow::paintShaped(const QRegion &region)
{
    const qreal dpr = devicePixelRatioF();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QRegion repainted;
    QRegion kept;
    for (LayerHost::Piece &piece : framePieces(region, dpr)) {
        const QPoint origin = (QPointF(piece.rect.topLeft()) * dpr).toPoint();
        kept += keepOpaquePixels(piece.image, kShapeThreshold, origin);
        repainted += QRect(origin, piece.image.size());
        painter.drawImage(piece.rect.topLeft(), piece.image);
    }
    const QRegion next = m_shape.subtracted(repainted).united(kept);
    // Uncover nothing new before the new pixels reach the screen: now only take away what is gone, and
    // add the new pixels once this paint has been flushed.
    applyShape(m_shape.intersected(next));
    m_shape = next;
    QTimer::singleShot(0, this, [this] { applyShape(m_shape); });
}

void OverlayWindow::applyShape(const QRegion &shape)
{
    if (m_shaped)
        WindowShape::set(windowHandle(), shape);
}
