// LayerWidget.cpp: painting the layer tree in the widget's paint events, or keeping its last frame.
#include "motion/LayerWidget.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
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
    dropKept();
    m_frame = QImage();
    m_canvas = QImage();
    update();
}

namespace {

// The most a widget keeps of the frames of its loops (and as much again the window system, where it keeps
// them): the small pet's breath and halo come round in 76 frames of some 20 kB.
constexpr std::size_t kKeptBytes = std::size_t(4) << 20;

// Whether two frame keys come from the same tree and loops: they differ at most in the frames the loops show.
bool sameLoops(const std::vector<qint64> &a, const std::vector<qint64> &b)
{
    if (a.size() != b.size())
        return false;
    // The count of changes first, then each loop's number and frame.
    if (a.empty() || a[0] != b[0])
        return false;
    for (std::size_t i = 1; i < a.size(); i += 2)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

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
    const std::vector<qint64> *key = m_host.frameKey();
    QRect needed;
    if (key) {
        const QRect area = (region & rect()).boundingRect();
        const QPoint topLeft(int(std::floor(area.left() * dpr)), int(std::floor(area.top() * dpr)));
        const QPoint end(int(std::ceil((area.right() + 1) * dpr)), int(std::ceil((area.bottom() + 1) * dpr)));
        needed = QRect(topLeft, end - QPoint(1, 1)) & m_frame.rect();
        if (!m_kept.empty() && !sameLoops(m_kept.front().key, *key))
            dropKept();
        if (needed.isEmpty() || showKept(*key, needed))
            return;
    }
    std::vector<QRect> changedPixels;
    for (const QRect &inCanvas : m_host.renderInto(m_canvas, region & rect())) {
        // The group's pixels in the canvas, read in place.
        QImage view(m_canvas.constScanLine(inCanvas.top()) + std::ptrdiff_t(inCanvas.left()) * 4, inCanvas.width(),
            inCanvas.height(), m_canvas.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        const QRect pixels = keep(view, inCanvas.topLeft());
        if (!pixels.isEmpty())
            changedPixels.push_back(pixels);
    }
    if (key)
        keepFrame(*key, needed);
    hand(changedPixels);
}

void LayerWidget::hand(const std::vector<QRect> &pixels)
{
    if (pixels.empty())
        return;
    if (putFrame(m_frame, pixels)) {
        if (onPutDirectly) {
            QRegion put;
            put.setRects(pixels.data(), int(pixels.size()));
            onPutDirectly(put);
        }
        return;
    }
    // Painted now rather than at a later turn of the event loop, which would wake it once more, in the widget's
    // coordinates, whole pixels outwards.
    const qreal dpr = m_frame.devicePixelRatio();
    QRegion changed;
    for (const QRect &r : pixels) {
        const QPoint topLeft(int(std::floor(r.left() / dpr)), int(std::floor(r.top() / dpr)));
        const QPoint end(int(std::ceil((r.right() + 1) / dpr)), int(std::ceil((r.bottom() + 1) / dpr)));
        changed += QRect(topLeft, end - QPoint(1, 1));
    }
    repaint(changed);
}

bool LayerWidget::showKept(const std::vector<qint64> &key, const QRect &needed)
{
    const auto it = std::find_if(m_kept.begin(), m_kept.end(), [&key](const Kept &k) { return k.key == key; });
    if (it == m_kept.end() || !it->rect.contains(needed))
        return false;
    // Laid into the retained frame like a drawn frame, so that only the pixels that differ go on.
    const QImage part(it->pixels.constScanLine(needed.top() - it->rect.top())
            + std::ptrdiff_t(needed.left() - it->rect.left()) * 4,
        needed.width(), needed.height(), it->pixels.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    const QRect pixels = keep(part, needed.topLeft());
    if (pixels.isEmpty())
        return true;
    if (it->stored && showStored(it->stored, it->rect.topLeft(), {pixels})) {
        if (onPutDirectly)
            onPutDirectly(QRegion(pixels));
        return true;
    }
    hand({pixels});
    return true;
}

void LayerWidget::keepFrame(const std::vector<qint64> &key, const QRect &needed)
{
    auto it = std::find_if(m_kept.begin(), m_kept.end(), [&key](const Kept &k) { return k.key == key; });
    QRect area = needed;
    if (it != m_kept.end()) {
        // Reached from another frame than before, this one changed more: kept again, larger.
        area |= it->rect;
        if (it->stored)
            dropStored(it->stored);
        m_keptBytes -= std::size_t(it->pixels.sizeInBytes());
        m_kept.erase(it);
    }
    const std::size_t bytes = std::size_t(area.width()) * std::size_t(area.height()) * 4;
    if (m_keptBytes + bytes > kKeptBytes)
        return; // loops too long or too large to keep whole: drawn as they come
    Kept kept {key, area, m_frame.copy(area), 0};
    kept.stored = storeFrame(m_frame, area);
    m_keptBytes += std::size_t(kept.pixels.sizeInBytes());
    m_kept.push_back(std::move(kept));
}

void LayerWidget::dropKept()
{
    for (const Kept &k : m_kept)
        if (k.stored)
            dropStored(k.stored);
    m_kept.clear();
    m_keptBytes = 0;
}

quint64 LayerWidget::storeFrame(const QImage &, const QRect &)
{
    return 0;
}

bool LayerWidget::showStored(quint64, QPoint, const std::vector<QRect> &)
{
    return false;
}

void LayerWidget::dropStored(quint64) { }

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
    dropKept();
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
