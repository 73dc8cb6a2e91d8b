// Layer.cpp: the layer tree, its animations and its painting.
#include "motion/Layer.h"

#include "motion/Animator.h"
#include "motion/LayerHost.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The pixels of group-opacity images. A fading ripple needs one or two every frame; fresh ones would have the
// system hand out and clear new pages each time, so each painting thread keeps a buffer per nesting depth
// (up to a size; larger groups, rare, get their own).
class GroupBuffers
{
public:
    static constexpr std::size_t kKeptBytes = std::size_t(1) << 20;

    // The memory for a group image of `bytes` at the current depth, good until release().
    uchar *take(std::size_t bytes)
    {
        const std::size_t depth = m_depth++;
        if (bytes > kKeptBytes) {
            m_large.push_back(std::make_unique<uchar[]>(bytes));
            m_largeDepth.push_back(depth);
            return m_large.back().get();
        }
        if (m_kept.size() <= depth)
            m_kept.resize(depth + 1);
        Buffer &buffer = m_kept[depth];
        if (buffer.size < bytes) {
            buffer.memory = std::make_unique<uchar[]>(bytes);
            buffer.size = bytes;
        }
        return buffer.memory.get();
    }

    void release()
    {
        --m_depth;
        if (!m_largeDepth.empty() && m_largeDepth.back() == m_depth) {
            m_large.pop_back();
            m_largeDepth.pop_back();
        }
    }

private:
    struct Buffer
    {
        std::unique_ptr<uchar[]> memory;
        std::size_t size = 0;
    };
    std::vector<Buffer> m_kept;
    std::vector<std::unique_ptr<uchar[]>> m_large;
    std::vector<std::size_t> m_largeDepth;
    std::size_t m_depth = 0;
};

thread_local GroupBuffers t_groupBuffers;

} // namespace

Layer::Layer() = default;

Layer::~Layer()
{
    removeFromSuperlayer();
    for (Layer *sub : m_sublayers)
        sub->m_superlayer = nullptr;
}

LayerHost *Layer::host() const
{
    const Layer *layer = this;
    while (layer->m_superlayer)
        layer = layer->m_superlayer;
    return layer->m_host;
}

void Layer::addSublayer(Layer *layer)
{
    insertSublayer(layer, m_sublayers.size());
}

void Layer::insertSublayer(Layer *layer, std::size_t index)
{
    if (!layer)
        return;
    for (const Layer *ancestor = this; ancestor; ancestor = ancestor->m_superlayer)
        if (ancestor == layer)
            return; // would make a cycle
    layer->removeFromSuperlayer();
    index = std::min(index, m_sublayers.size());
    m_sublayers.insert(m_sublayers.begin() + std::ptrdiff_t(index), layer);
    layer->m_superlayer = this;
    layer->changed();
}

void Layer::removeFromSuperlayer()
{
    Layer *parent = m_superlayer;
    if (!parent)
        return;
    changed(); // while still in the tree, so the host clears the area this subtree covered
    auto &siblings = parent->m_sublayers;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_superlayer = nullptr;
}

void Layer::setPosition(QPointF position)
{
    m_model.position = position;
    changed();
}

void Layer::setBounds(const QRectF &bounds)
{
    m_model.bounds = bounds;
    changed();
}

void Layer::setAnchorPoint(QPointF anchor)
{
    m_anchorPoint = anchor;
    changed();
}

void Layer::setOpacity(double opacity)
{
    m_model.opacity = opacity;
    changed();
}

void Layer::setHidden(bool hidden)
{
    m_hidden = hidden;
    changed();
}

void Layer::setTransform(const LayerTransform &transform)
{
    m_model.transform = transform;
    changed();
}

void Layer::setAllowsGroupOpacity(bool allows)
{
    m_groupOpacity = allows;
    changed();
}

void Layer::setContents(const QImage &image)
{
    m_contents = image;
    changed();
}

void Layer::complete(std::vector<Running> &removed)
{
    for (Running &r : removed)
        if (r.animation->onCompletion)
            std::exchange(r.animation->onCompletion, nullptr)(false);
}

void Layer::addAnimation(const QString &key, std::unique_ptr<Animation> animation)
{
    if (!animation)
        return;
    std::vector<Running> removed;
    const auto it
        = std::find_if(m_animations.begin(), m_animations.end(), [&key](const Running &r) { return r.key == key; });
    if (it != m_animations.end()) {
        removed.push_back(std::move(*it));
        m_animations.erase(it);
    }
    const double begin = hostTime() + animation->delay;
    m_animations.push_back(Running {key, std::move(animation), begin});
    changed();
    complete(removed);
}

void Layer::removeAnimation(const QString &key)
{
    const auto it
        = std::find_if(m_animations.begin(), m_animations.end(), [&key](const Running &r) { return r.key == key; });
    if (it == m_animations.end())
        return;
    std::vector<Running> removed;
    removed.push_back(std::move(*it));
    m_animations.erase(it);
    changed();
    complete(removed);
}

void Layer::removeAllAnimations()
{
    if (m_animations.empty())
        return;
    std::vector<Running> removed;
    removed.swap(m_animations);
    changed();
    complete(removed);
}

const Animation *Layer::animation(const QString &key) const
{
    for (const Running &r : m_animations)
        if (r.key == key)
            return r.animation.get();
    return nullptr;
}

QStringList Layer::animationKeys() const
{
    QStringList keys;
    for (const Running &r : m_animations)
        keys.append(r.key);
    return keys;
}

LayerState Layer::presentation(double time) const
{
    LayerState state = m_model;
    for (const Running &r : m_animations) {
        if (std::isnan(r.begin))
            r.begin = time + r.animation->delay;
        r.animation->apply(state, time - r.begin);
    }
    return state;
}

LayerState Layer::presentationNow() const
{
    const double time = hostTime();
    return std::isnan(time) ? m_model : presentation(time);
}

QTransform Layer::toSuperlayer(const LayerState &state) const
{
    const QRectF &b = state.bounds;
    QTransform m;
    m.translate(state.position.x(), state.position.y());
    m.translate(state.transform.translateX, state.transform.translateY);
    if (state.transform.rotation != 0)
        m.rotateRadians(state.transform.rotation);
    m.scale(state.transform.scaleX, state.transform.scaleY);
    m.translate(-(b.x() + m_anchorPoint.x() * b.width()), -(b.y() + m_anchorPoint.y() * b.height()));
    return m;
}

QRectF Layer::localVisualRect(const LayerState &state, double time) const
{
    QRectF rect = contentRect(state);
    for (const Layer *sub : m_sublayers)
        rect |= sub->visualRect(time);
    return rect;
}

QRectF Layer::visualRect(double time) const
{
    if (m_hidden)
        return {};
    const LayerState state = presentation(time);
    if (state.opacity <= 0)
        return {};
    const QRectF local = localVisualRect(state, time);
    return local.isNull() ? QRectF() : toSuperlayer(state).mapRect(local);
}

void Layer::render(QPainter &painter, double time) const
{
    if (m_hidden)
        return;
    const LayerState state = presentation(time);
    if (state.opacity <= 0)
        return;

    painter.save();
    painter.setTransform(toSuperlayer(state), true);
    if (!m_groupOpacity || state.opacity >= 1) {
        painter.setOpacity(painter.opacity() * std::min(1.0, state.opacity));
        paintTree(painter, state, time);
        painter.restore();
        return;
    }

    // Group opacity: paint the subtree at full opacity into an image of the device area it covers, then
    // lay the image down once at the layer's opacity.
    const QTransform world = painter.worldTransform();
    QRect area = world.mapRect(localVisualRect(state, time)).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (painter.hasClipping())
        area &= world.mapRect(painter.clipBoundingRect()).toAlignedRect();
    if (area.isEmpty()) {
        painter.restore();
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = area.size() * dpr;
    const std::size_t bytes = std::size_t(pixels.width()) * std::size_t(pixels.height()) * 4;
    {
        QImage image(t_groupBuffers.take(bytes), pixels.width(), pixels.height(), qsizetype(pixels.width()) * 4,
            QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        {
            QPainter inner(&image);
            inner.setRenderHints(painter.renderHints());
            inner.translate(-area.topLeft());
            inner.setTransform(world, true);
            paintTree(inner, state, time);
        }
        painter.resetTransform();
        painter.setOpacity(painter.opacity() * state.opacity);
        painter.drawImage(area.topLeft(), image);
    }
    t_groupBuffers.release();
    painter.restore();
}

void Layer::paintTree(QPainter &painter, const LayerState &state, double time) const
{
    paintContent(painter, state);
    for (const Layer *sub : m_sublayers)
        sub->render(painter, time);
}

void Layer::paintContent(QPainter &painter, const LayerState &state) const
{
    if (!m_contents.isNull())
        painter.drawImage(state.bounds, m_contents);
}

QRectF Layer::contentRect(const LayerState &state) const
{
    return m_contents.isNull() ? QRectF() : state.bounds;
}

void Layer::pruneAnimations(double time, Prune &prune, bool deep)
{
    for (auto it = m_animations.begin(); it != m_animations.end();) {
        if (std::isnan(it->begin))
            it->begin = time + it->animation->delay;
        const bool finished = time >= it->begin + it->animation->activeDuration();
        if (finished && it->animation->removedOnCompletion) {
            if (it->animation->onCompletion)
                prune.completions.push_back([done = std::move(it->animation->onCompletion)] { done(true); });
            it = m_animations.erase(it);
            prune.removedAny = true;
            continue;
        }
        if (!finished) {
            prune.running = true;
            const double rate = it->animation->frameRateAt(time - it->begin);
            if (rate > 0)
                prune.frameRate = std::max(prune.frameRate, rate);
            else
                prune.displayRate = true;
        }
        ++it;
    }
    if (deep)
        for (Layer *sub : m_sublayers)
            sub->pruneAnimations(time, prune);
}

void Layer::changed()
{
    // Find the root and which of its sublayers this change belongs to (none: the root itself).
    const Layer *child = nullptr;
    const Layer *layer = this;
    while (layer->m_superlayer) {
        child = layer;
        layer = layer->m_superlayer;
    }
    if (layer->m_host)
        layer->m_host->setNeedsFrame(child);
}

double Layer::hostTime() const
{
    const LayerHost *h = host();
    return h ? h->animator().now() : std::numeric_limits<double>::quiet_NaN();
}
