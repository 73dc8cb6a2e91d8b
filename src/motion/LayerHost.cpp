// LayerHost.cpp: frames, repaint areas and painting of one layer tree.
#include "motion/LayerHost.h"

#include "motion/Animator.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <cstring>

namespace {

// A layer's area grown to whole pixels, with one more for antialiasing at fractional scales.
QRect repaintRect(const QRectF &rect)
{
    return rect.isNull() ? QRect() : rect.toAlignedRect().adjusted(-1, -1, 1, 1);
}

// Clears the pixels of `area` (host coordinates) in `canvas` exactly, so that nothing of an earlier frame stays at
// a fractional edge, and returns them (the canvas's pixels; empty when none lie in it).
QRect clearArea(QImage &canvas, const QRect &area)
{
    const qreal dpr = canvas.devicePixelRatio();
    const QRect device
        = QRect((QPointF(area.topLeft()) * dpr).toPoint(), (QSizeF(area.size()) * dpr).toSize()) & canvas.rect();
    for (int y = device.top(); y <= device.bottom(); ++y)
        std::memset(canvas.scanLine(y) + std::ptrdiff_t(device.left()) * 4, 0, std::size_t(device.width()) * 4);
    return device;
}

} // namespace

LayerHost::LayerHost(Animator &animator)
    : m_animator(animator)
    , m_time(animator.now())
{
    m_root.m_host = this;
    m_root.setAnchorPoint({0, 0});
}

LayerHost::~LayerHost()
{
    m_root.m_host = nullptr;
    m_animator.forget(this);
}

void LayerHost::setSize(QSizeF size)
{
    m_root.setBounds(QRectF(QPointF(0, 0), size));
}

void LayerHost::setNeedsFrame(const Layer *child, bool look)
{
    if (look)
        ++m_looks;
    if (!child)
        m_rootDirty = true;
    else if (std::find(m_dirty.begin(), m_dirty.end(), child) == m_dirty.end())
        m_dirty.push_back(child);
    if (!m_awake) {
        // After a pause, paint at the moment of the change rather than at a frame long past.
        m_time = m_animator.now();
        m_awake = true;
    }
    // Also while awake: the Animator may be running at a slow loop's rate, and a change shows promptly.
    m_frameRate = 0;
    m_animator.wake(this);
}

QRectF &LayerHost::shownRect(const Layer *layer)
{
    for (Shown &s : m_shown)
        if (s.layer == layer)
            return s.rect;
    m_shown.push_back({layer, QRectF()});
    return m_shown.back().rect;
}

QRectF LayerHost::hostRect(const Layer &layer, double time) const
{
    QRectF rect = layer.visualRect(time);
    for (const Layer *up = layer.superlayer(); up && !rect.isNull(); up = up->superlayer())
        rect = up->toSuperlayer(up->presentation(time)).mapRect(rect);
    return rect;
}

bool LayerHost::frame(double now)
{
    // A tick too early for a host whose animations ask for fewer frames than the timer gives: its frame comes
    // at the tick nearest to when it falls due.
    constexpr double kEarly = 0.001;
    if (m_frameRate > 0 && m_due > 0 && m_due - now > m_animator.tickInterval() / 2 + kEarly)
        return true;

    m_time = now;
    bool rootChanged = m_rootDirty;
    m_rootDirty = false;
    std::vector<const Layer *> dirty;
    dirty.swap(m_dirty);

    // The root's own animations (its sublayers are looked at one by one below).
    Layer::Prune prune;
    m_root.pruneAnimations(now, prune, false);
    bool running = prune.running;
    rootChanged = rootChanged || prune.running || prune.removedAny;

    QRegion region;
    std::vector<Shown> shown;
    shown.reserve(m_root.sublayers().size());
    std::vector<Shown> moving;
    for (Layer *child : m_root.sublayers()) {
        prune.running = prune.removedAny = false;
        prune.moved.clear();
        child->pruneAnimations(now, prune);
        running = running || prune.running;
        QRectF before = shownRect(child);
        if (rootChanged || std::find(dirty.begin(), dirty.end(), child) != dirty.end()) {
            // Changed by hand: all it covered and covers.
            const QRectF current = child->visualRect(now);
            region += repaintRect(before);
            region += repaintRect(current);
            before = current;
            for (const Layer *layer : prune.moved)
                moving.push_back({layer, hostRect(*layer, now)});
        } else {
            // Only animations moved it: where each moving layer was and is. A layer not seen moving last
            // frame (a delayed animation that began) counts as covering all of its sublayer of the root.
            for (const Layer *layer : prune.moved) {
                const QRectF current = hostRect(*layer, now);
                const auto was = std::find_if(
                    m_moving.begin(), m_moving.end(), [layer](const Shown &s) { return s.layer == layer; });
                region += repaintRect(was != m_moving.end() ? was->rect : before);
                region += repaintRect(current);
                before |= current;
                moving.push_back({layer, current});
            }
        }
        shown.push_back({child, before});
    }
    // Sublayers that left the tree since the last frame: clear where they were.
    for (const Shown &s : m_shown)
        if (std::none_of(shown.begin(), shown.end(), [&s](const Shown &t) { return t.layer == s.layer; }))
            region += repaintRect(s.rect);
    m_shown.swap(shown);
    m_moving.swap(moving);
    if (rootChanged)
        region += repaintRect(m_root.bounds());
    const bool wasKeyed = m_keyed;
    // A frame that no loop moves repeats only while nothing changes, and then nothing is repainted: no key.
    m_keyed = !prune.unrepeated && !prune.loopFrames.empty();
    if (m_keyed) {
        prune.loopFrames.insert(prune.loopFrames.begin(), m_looks);
        // The same frame as the last one: nothing to repaint.
        if (wasKeyed && prune.loopFrames == m_frameKey)
            region = QRegion();
        m_frameKey.swap(prune.loopFrames);
    } else {
        m_frameKey.clear();
    }

    // A keyed frame goes to the painter even when it repaints nothing: frames shown ahead may need more.
    m_aheadUntil = m_keyed ? m_aheadUntil : 0;
    if ((!region.isEmpty() || m_keyed) && onRepaint)
        onRepaint(region);
    // Completions may change the tree (a finished ring takes its layer away): now that it is not being walked.
    for (const std::function<void()> &done : prune.completions)
        done();
    const bool changedSince = m_rootDirty || !m_dirty.empty();
    m_frameRate = changedSince || prune.displayRate ? 0 : prune.frameRate;
    m_awake = running || changedSince;
    const bool rested = m_resting;
    m_resting = m_awake && m_frameRate > 0 && m_keyed && m_aheadUntil > now;
    if (m_resting) {
        // The painter shows the loops' frames until then without the host: a frame now and then only lets
        // it show more before those run out.
        m_frameRate = kAheadRate;
        m_due = now + 1 / kAheadRate;
    } else if (m_awake && m_frameRate > 0 && m_keyed) {
        // Only loops of repeating frames run: each takes every tick and shows the frame of its own that is
        // nearest, so a loop slower than the ticks still shows every one of its frames; a tick that brings
        // no new frame costs little, the pixels being the same.
        m_due = 0;
    } else if (m_awake && m_frameRate > 0) {
        // The next frame one interval on; from now when this one came more than an interval late, or ended a
        // rest (whose next frame lay far ahead).
        const double interval = 1 / m_frameRate;
        m_due = m_due > 0 && !rested && now - m_due < interval ? m_due + interval : now + interval;
    } else {
        m_due = 0;
    }
    return m_awake;
}

std::vector<qint64> LayerHost::frameKeyAt(double time) const
{
    std::vector<qint64> key {m_looks};
    m_root.loopFrames(time, key);
    return key;
}

double LayerHost::nextLoopFrame(double time) const
{
    return m_root.nextLoopFrame(time);
}

QRect LayerHost::loopArea(double from, double until) const
{
    std::vector<const Layer *> layers;
    m_root.loopLayers(layers);
    QRect area;
    for (double t = from; t <= until;) {
        for (const Layer *layer : layers)
            area |= repaintRect(hostRect(*layer, t));
        t = std::max(nextLoopFrame(t), t + kFrameSlack) + kFrameSlack;
    }
    return area & repaintRect(m_root.bounds());
}

QRegion LayerHost::loopChange(double from, double to) const
{
    std::vector<const Layer *> layers;
    m_root.loopLayers(layers);
    QRegion region;
    for (const Layer *layer : layers)
        region += repaintRect(hostRect(*layer, from)) | repaintRect(hostRect(*layer, to));
    return region & repaintRect(m_root.bounds());
}

QRect LayerHost::renderAt(QImage &canvas, const QRect &area, double time)
{
    const QRect device = clearArea(canvas, area);
    if (device.isEmpty())
        return {};
    std::vector<Visible> visible;
    for (const Layer *child : m_root.sublayers()) {
        const QRectF rect = child->visualRect(time);
        if (!rect.isNull())
            visible.push_back({child, rect});
    }
    // Painted as the tree will be then, without touching what the frames so far found.
    const double was = m_time;
    const std::vector<Shown> shown = m_shown;
    m_time = time;
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        paintVisible(painter, QRegion(area), visible);
    }
    m_time = was;
    m_shown = shown;
    return device;
}

std::vector<LayerHost::Visible> LayerHost::visibleSublayers() const
{
    // While nothing was changed by hand since the last frame, the areas that frame found still hold (or hold
    // more, where animations moved): the whole tree need not be measured again for each paint.
    const bool settled = !m_rootDirty && m_dirty.empty();
    std::vector<Visible> visible;
    visible.reserve(m_root.sublayers().size());
    for (const Layer *child : m_root.sublayers()) {
        const auto known = std::find_if(
            m_shown.begin(), m_shown.end(), [child](const Shown &s) { return s.layer == child; });
        const QRectF rect = settled && known != m_shown.end() ? known->rect : child->visualRect(m_time);
        if (!rect.isNull())
            visible.push_back({child, rect});
    }
    return visible;
}

void LayerHost::paint(QPainter &painter, const QRegion &region)
{
    paintVisible(painter, region, visibleSublayers());
}

void LayerHost::paintVisible(QPainter &painter, const QRegion &region, const std::vector<Visible> &visible)
{
    if (region.isEmpty() || m_root.isHidden())
        return;
    const LayerState rootState = m_root.presentation(m_time);
    if (rootState.opacity <= 0)
        return;
    painter.save();
    painter.setClipRegion(region, Qt::IntersectClip);
    painter.setOpacity(painter.opacity() * std::min(1.0, rootState.opacity));
    m_root.paintContent(painter, rootState);
    for (const Visible &v : visible) {
        if (!region.intersects(repaintRect(v.rect)))
            continue;
        v.layer->render(painter, m_time);
        shownRect(v.layer) |= v.rect;
    }
    painter.restore();
}

namespace {

// The rectangles of a region, those that touch merged into their bounding rectangle: the few boxes around
// separate groups of layers, instead of the many bands a region of overlapping areas is made of.
std::vector<QRect> boxes(const QRegion &region)
{
    std::vector<QRect> out(region.begin(), region.end());
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < out.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < out.size(); ++j) {
                if (out[i].adjusted(-1, -1, 1, 1).intersects(out[j])) {
                    out[i] |= out[j];
                    out.erase(out.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    return out;
}

} // namespace

std::vector<QRect> LayerHost::renderInto(QImage &canvas, const QRegion &region)
{
    const std::vector<QRect> groups = boxes(region);
    std::vector<QRect> pixels;
    if (groups.empty())
        return pixels;
    for (const QRect &box : groups)
        if (const QRect device = clearArea(canvas, box); !device.isEmpty())
            pixels.push_back(device);
    const std::vector<Visible> visible = visibleSublayers();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QRect &box : groups)
        paintVisible(painter, QRegion(box), visible);
    return pixels;
}

std::vector<LayerHost::Piece> LayerHost::renderPieces(const QRegion &region, qreal devicePixelRatio)
{
    // Every frame's pieces are laid in one buffer kept from frame to frame: fresh images for each frame
    // would have the system hand out and zero new pages every time, which cost about as much as the drawing.
    // A buffer far larger than the frames now need (after a whole-screen repaint) is given back.
    std::vector<Piece> pieces;
    std::vector<std::size_t> offsets;
    std::size_t needed = 0;
    for (const QRect &box : boxes(region)) {
        const QSize pixels = (QSizeF(box.size()) * devicePixelRatio).toSize();
        offsets.push_back(needed);
        needed += std::size_t(pixels.width()) * std::size_t(pixels.height()) * 4;
        pieces.push_back({box, QImage()});
    }
    constexpr std::size_t kKeptFreely = std::size_t(1) << 20;
    if (needed > m_scratchSize || (m_scratchSize > kKeptFreely && m_scratchSize > 4 * needed)) {
        m_scratch.reset();
        m_scratchSize = needed;
        if (needed > 0)
            m_scratch.reset(new uchar[needed]);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const QSize pixels = (QSizeF(pieces[i].rect.size()) * devicePixelRatio).toSize();
        pieces[i].image = QImage(m_scratch.get() + offsets[i], pixels.width(), pixels.height(),
            qsizetype(pixels.width()) * 4, QImage::Format_ARGB32_Premultiplied);
        pieces[i].image.setDevicePixelRatio(devicePixelRatio);
    }

    const std::vector<Visible> visible = visibleSublayers();
    const auto draw = [this, &pieces, &visible] {
        for (Piece &piece : pieces) {
            piece.image.fill(Qt::transparent);
            QPainter painter(&piece.image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(-piece.rect.topLeft());
            paintVisible(painter, QRegion(piece.rect), visible);
        }
    };
    QSemaphore done;
    if (QThreadPool::globalInstance()->tryStart([&draw, &done] {
            draw();
            done.release();
        }))
        done.acquire();
    else
        draw();
    return pieces;
}
