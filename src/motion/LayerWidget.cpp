// LayerWidget.cpp: painting the layer tree in the widget's paint events, or keeping its last frame.
#include "motion/LayerWidget.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <cstring>

LayerWidget::LayerWidget(Animator &animator, QWidget *parent)
    : QWidget(parent)
    , m_host(animator)
{
    m_host.setSize(size());
    m_host.onRepaint = [this](const QRegion &region) { repaintArea(region); };
}

void LayerWidget::setRetainsFrame(bool retains)
{
    m_retainsFrame = retains;
    m_frame = QImage();
    m_canvas = QImage();
    update();
}

void LayerWidget::repaintArea(const QRegion &region)
{
    if (!m_retainsFrame) {
        update(region);
        return;
    }
    if (ensureFrame()) {
        update();
        return;
    }
    const qreal dpr = m_frame.devicePixelRatio();
    QRegion changed;
    std::vector<QRect> changedPixels;
    for (const QRect &inCanvas : m_host.renderInto(m_canvas, region & rect())) {
        // The group's pixels in the canvas, read in place.
        QImage view(m_canvas.constScanLine(inCanvas.top()) + std::ptrdiff_t(inCanvas.left()) * 4, inCanvas.width(),
            inCanvas.height(), m_canvas.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        const QRect pixels = keep(view, inCanvas.topLeft());
        if (pixels.isEmpty())
            continue;
        changedPixels.push_back(pixels);
        // Back to the widget's coordinates, whole pixels outwards.
        const QPoint topLeft(int(std::floor(pixels.left() / dpr)), int(std::floor(pixels.top() / dpr)));
        const QPoint end(int(std::ceil((pixels.right() + 1) / dpr)), int(std::ceil((pixels.bottom() + 1) / dpr)));
        changed += QRect(topLeft, end - QPoint(1, 1));
    }
    if (changed.isEmpty())
        return;
    if (putFrame(m_frame, changedPixels)) {
        if (onPutDirectly) {
            QRegion pixels;
            pixels.setRects(changedPixels.data(), int(changedPixels.size()));
            onPutDirectly(pixels);
        }
        return;
    }
    // Painted now rather than at a later turn of the event loop, which would wake it once more.
    repaint(changed);
}

bool LayerWidget::putFrame(const QImage &, const std::vector<QRect> &)
{
    return false;
}

bool LayerWidget::ensureFrame()
{
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_frame.size() == pixels && m_frame.devicePixelRatio() == dpr)
        return false;
    m_frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_frame.setDevicePixelRatio(dpr);
    m_frame.fill(Qt::transparent);
    m_canvas = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_canvas.setDevicePixelRatio(dpr);
    for (const LayerHost::Piece &piece : m_host.renderPieces(QRegion(rect()), dpr))
        keep(piece.image, (QPointF(piece.rect.topLeft()) * dpr).toPoint());
    return true;
}

QRect LayerWidget::keep(const QImage &pixels, QPoint origin)
{
    const QRect target = QRect(origin, pixels.size()) & m_frame.rect();
    if (target.isEmpty())
        return {};
    int top = -1, bottom = -1, left = target.width(), right = -1;
    const std::size_t rowBytes = std::size_t(target.width()) * 4;
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const auto *from = reinterpret_cast<const quint32 *>(pixels.constScanLine(y - origin.y()))
            + (target.left() - origin.x());
        auto *to = reinterpret_cast<quint32 *>(m_frame.scanLine(y)) + target.left();
        if (std::memcmp(from, to, rowBytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int first = 0;
        while (from[first] == to[first])
            ++first;
        int last = target.width() - 1;
        while (from[last] == to[last])
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        std::memcpy(to, from, rowBytes);
    }
    if (top < 0)
        return {};
    return QRect(target.left() + left, top, right - left + 1, bottom - top + 1);
}

std::vector<LayerHost::Piece> LayerWidget::framePieces(const QRegion &region, qreal dpr)
{
    if (!m_retainsFrame)
        return m_host.renderPieces(region, dpr);
    ensureFrame();
    std::vector<LayerHost::Piece> pieces;
    for (const QRect &r : region & rect()) {
        const QRect pixels((QPointF(r.topLeft()) * dpr).toPoint(), (QSizeF(r.size()) * dpr).toSize());
        QImage image = m_frame.copy(pixels);
        image.setDevicePixelRatio(dpr);
        pieces.push_back({r, image});
    }
    return pieces;
}

void LayerWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // A translucent window was cleared for this paint; a child widget shows its parent underneath.
    if (isWindow() && testAttribute(Qt::WA_TranslucentBackground))
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_retainsFrame) {
        ensureFrame();
        const qreal dpr = m_frame.devicePixelRatio();
        for (const QRect &r : event->region())
            painter.drawImage(QRectF(r), m_frame, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
        return;
    }
    for (const LayerHost::Piece &piece : m_host.renderPieces(event->region(), devicePixelRatioF()))
        painter.drawImage(piece.rect.topLeft(), piece.image);
}

void LayerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_host.setSize(size());
}
