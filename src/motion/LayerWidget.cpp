// LayerWidget.cpp: painting the layer tree in the widget's paint events, or keeping its last frame.
#include "motion/LayerWidget.h"

#include "motion/Animator.h"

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
    dropFrames();
    m_aheadLoops.clear();
    m_frame = QImage();
    m_canvas = QImage();
    update();
}

namespace {

// The most the window system keeps of a widget's loops: the breath and the halo of the small pet show 39
// pictures of some 21 kB, of the large pet 39 of 37 kB, four times that at twice the pixels.
constexpr std::size_t kAheadBytes = std::size_t(8) << 20;
// How far ahead the loops' frames are handed over: more go at the host's next frame once less is left than
// this less half the time between those frames.
constexpr double kAheadSeconds = 3;
// How long the area the loops cover is measured over when they start: longer than any of their cycles.
constexpr double kAreaSeconds = 8;
// Frames handed over show on a beat of this many a second (the fastest loops' rate), from the clock's zero.
constexpr double kBeatRate = 20;
// How long to wait before trying again when the window system could not take the frames.
constexpr double kRetrySeconds = 1;

// What the keys of the frames of the same loops share: the count of changes and the loops' numbers.
std::vector<qint64> loopsOf(const std::vector<qint64> &key)
{
    std::vector<qint64> loops;
    for (std::size_t i = 0; i < key.size(); i += i == 0 ? 1 : 2)
        loops.push_back(key[i]);
    return loops;
}

// Whether `key` is a frame of `loops` (as loopsOf gives them), without building its loops anew at every frame.
bool isFrameOf(const std::vector<qint64> &key, const std::vector<qint64> &loops)
{
    if (key.empty() || loops.size() != key.size() / 2 + 1)
        return false;
    for (std::size_t i = 0, j = 0; i < key.size(); i += i == 0 ? 1 : 2, ++j)
        if (key[i] != loops[j])
            return false;
    return true;
}

QRect toDevice(const QRect &area, qreal dpr)
{
    const QPoint topLeft(int(std::floor(area.left() * dpr)), int(std::floor(area.top() * dpr)));
    const QPoint end(int(std::ceil((area.right() + 1) * dpr)), int(std::ceil((area.bottom() + 1) * dpr)));
    return QRect(topLeft, end - QPoint(1, 1));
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
    const std::vector<qint64> *key = m_host.frameKey();
    if (key && m_aheadQueued && isFrameOf(*key, m_aheadLoops)) {
        // The window system shows this frame and the next ones: more are handed over before they run out.
        const double now = m_host.frameTime();
        if (m_aheadUntil - now > kAheadSeconds - 0.5 / LayerHost::kAheadRate)
            return;
        if (planAhead(now + kAheadSeconds) == Plan::Handed) {
            m_host.showsAheadUntil(m_aheadUntil);
            return;
        }
    }
    // Frames shown ahead end at any other change; where they showed, the window is drawn again whole.
    const QRegion stale = stopAhead();
    std::vector<QRect> changedPixels;
    for (const QRect &inCanvas : m_host.renderInto(m_canvas, (region + stale) & rect())) {
        const QRect pixels = keep(canvasPart(inCanvas), inCanvas.topLeft());
        if (!pixels.isEmpty())
            changedPixels.push_back(pixels);
    }
    for (const QRect &r : stale)
        changedPixels.push_back(toDevice(r, m_frame.devicePixelRatio()) & m_frame.rect());
    hand(changedPixels);
    if (key)
        startAhead(*key);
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

void LayerWidget::startAhead(const std::vector<qint64> &key)
{
    const double now = m_host.frameTime();
    if (!isFrameOf(key, m_aheadLoops)) {
        dropFrames();
        m_aheadLoops = loopsOf(key);
        m_aheadArea = QRect();
        m_aheadRefused = false;
        m_aheadRetry = 0;
    }
    if (m_aheadRefused || now < m_aheadRetry || !canShowAhead())
        return;
    if (m_aheadArea.isEmpty())
        m_aheadArea = m_host.loopArea(now, now + kAreaSeconds) & rect();
    // Twice at most: the loops may reach past the area measured, which then grows and is drawn anew.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_aheadStale)
            dropFrames();
        m_aheadLast = key;
        m_aheadLastAt = now;
        m_aheadUntil = now;
        const Plan plan = planAhead(now + kAheadSeconds);
        if (plan == Plan::Handed) {
            m_host.showsAheadUntil(m_aheadUntil);
            return;
        }
        if (plan == Plan::Refused) {
            m_aheadRetry = now + kRetrySeconds;
            return;
        }
        if (plan == Plan::TooLarge) {
            dropFrames();
            m_aheadRefused = true;
            return;
        }
    }
}

LayerWidget::Plan LayerWidget::planAhead(double until)
{
    const double slack = LayerHost::kFrameSlack;
    std::vector<StoredStep> steps;
    for (double t = m_aheadUntil;;) {
        t = std::max(m_host.nextLoopFrame(t), t + slack);
        if (t > until)
            break;
        std::vector<qint64> key = m_host.frameKeyAt(t + slack);
        if (key == m_aheadLast)
            continue;
        auto it = std::find_if(m_ahead.begin(), m_ahead.end(), [&key](const AheadFrame &f) { return f.key == key; });
        if (it == m_ahead.end()) {
            const QRect reach = m_host.loopArea(t + slack, t + slack) & rect();
            if (!m_aheadArea.contains(reach)) {
                // The frames kept hold too small an area: all are made again over the larger one.
                m_aheadArea |= reach;
                m_aheadStale = true;
                return Plan::Grown;
            }
            const QRect device = m_host.renderAt(m_canvas, m_aheadArea, t + slack);
            const std::size_t bytes = std::size_t(device.width()) * std::size_t(device.height()) * 4;
            if (m_aheadBytes + bytes > kAheadBytes)
                return Plan::TooLarge;
            const quint64 stored = device.isEmpty() ? 0 : storeFrame(m_canvas, device);
            if (!stored)
                return Plan::Refused;
            m_aheadBytes += bytes;
            it = m_ahead.insert(m_ahead.end(), AheadFrame {key, stored, device});
        }
        // On the shared beat when the frame lasts past it, so that the frames of all windows come together and
        // the X server and the compositing manager wake once for them all.
        const double onBeat = std::ceil(t * kBeatRate - 1e-6) / kBeatRate;
        const double at = onBeat < m_host.nextLoopFrame(t + slack) ? onBeat : t;
        // Only where the loops were or are: the rest of the window shows the same pixels in both frames.
        for (const QRect &r : m_host.loopChange(m_aheadLastAt + slack, t + slack) & m_aheadArea) {
            const QRect part = toDevice(r, m_frame.devicePixelRatio()) & it->rect;
            if (!part.isEmpty())
                steps.push_back({at, it->stored, it->rect.topLeft(), part});
        }
        m_aheadLast = std::move(key);
        m_aheadLastAt = t;
    }
    if (!steps.empty() && !queueStored(steps))
        return Plan::Refused;
    m_aheadUntil = until;
    m_aheadQueued = true;
    if (onFrameAhead)
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (i == 0 || steps[i].at != steps[i - 1].at)
                onFrameAhead(steps[i].at);
    return Plan::Handed;
}

QRegion LayerWidget::stopAhead()
{
    if (!m_aheadQueued)
        return {};
    cancelQueued();
    m_aheadQueued = false;
    m_host.showsAheadUntil(0);
    if (onAheadDropped)
        onAheadDropped(m_host.animator().now());
    // The window shows one of the frames handed over there, or the retained one.
    return QRegion(m_aheadArea);
}

void LayerWidget::dropFrames()
{
    stopAhead();
    for (const AheadFrame &f : m_ahead)
        dropStored(f.stored);
    m_ahead.clear();
    m_aheadBytes = 0;
    m_aheadStale = false;
}

quint64 LayerWidget::storeFrame(const QImage &, const QRect &)
{
    return 0;
}

void LayerWidget::dropStored(quint64)
{
}

bool LayerWidget::canShowAhead()
{
    return false;
}

bool LayerWidget::queueStored(const std::vector<StoredStep> &)
{
    return false;
}

void LayerWidget::cancelQueued()
{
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
    dropFrames(); // the whole window is drawn again
    m_aheadLoops.clear();
    m_frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_frame.setDevicePixelRatio(dpr);
    m_frame.fill(Qt::transparent);
    m_canvas = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_canvas.setDevicePixelRatio(dpr);
    for (const LayerHost::Piece &piece : m_host.renderPieces(QRegion(rect()), dpr))
        keep(piece.image, (QPointF(piece.rect.topLeft()) * dpr).toPoint());
    return true;
}

QImage LayerWidget::canvasPart(const QRect &pixels) const
{
    return QImage(m_canvas.constScanLine(pixels.top()) + std::ptrdiff_t(pixels.left()) * 4, pixels.width(),
        pixels.height(), m_canvas.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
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
        if (m_aheadQueued) {
            // The window system shows the loops' frames by itself, and the retained one is older: the loops
            // are drawn as they are now, as the window system shows them until their next frame.
            const double now = m_host.animator().now() + LayerHost::kFrameSlack;
            const QRect device = m_host.renderAt(m_canvas, m_aheadArea, now);
            if (!device.isEmpty())
                keep(canvasPart(device), device.topLeft());
        }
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
