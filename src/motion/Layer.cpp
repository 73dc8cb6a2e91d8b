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

namespace {

// Lays `image` down with `toDevice` from its pixels to the device's, in bands of rows: Qt's raster engine hands
// a fill of about a hundred rows or more to its thread pool and waits for it, which for a picture laid down
// many times a second costs more than the drawing. (Drawing on one of the pool's threads, it does not.)
void drawInBands(QPainter &painter, const QImage &image, const QTransform &toDevice)
{
    constexpr int kBand = 64;
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QTransform deviceToWorld = QTransform::fromScale(1 / dpr, 1 / dpr);
    const QRectF area = toDevice.mapRect(QRectF(image.rect()));
    const int top = int(std::floor(area.top())), bottom = int(std::ceil(area.bottom()));
    const bool banded = bottom - top > kBand;
    painter.save();
    for (int y = top; y < bottom; y += kBand) {
        if (banded) {
            painter.save();
            painter.setWorldTransform(deviceToWorld);
            painter.setClipRect(QRectF(area.left() - 1, y, area.width() + 2, kBand), Qt::IntersectClip);
        }
        painter.setWorldTransform(toDevice * deviceToWorld);
        // Pixel for pixel, whatever pixel ratio the image carries.
        painter.drawImage(QRectF(image.rect()), image, QRectF(image.rect()));
        if (banded)
            painter.restore();
    }
    painter.restore();
}

// Whether an animation changes only where a layer stands, how it is turned and scaled, and how opaque it is.
bool movesOnly(const Animation &animation)
{
    if (const auto *group = dynamic_cast<const AnimationGroup *>(&animation)) {
        return std::all_of(group->animations.begin(), group->animations.end(),
            [](const std::unique_ptr<Animation> &member) { return !member || movesOnly(*member); });
    }
    switch (animation.property) {
    case LayerProperty::Position:
    case LayerProperty::Opacity:
    case LayerProperty::Transform:
    case LayerProperty::Scale:
    case LayerProperty::ScaleX:
    case LayerProperty::ScaleY:
    case LayerProperty::Rotation:
    case LayerProperty::TranslationX:
    case LayerProperty::TranslationY:
        return true;
    default:
        return false;
    }
}

bool subtreeAnimates(const Layer &layer)
{
    return std::any_of(layer.sublayers().begin(), layer.sublayers().end(),
        [](const Layer *sub) { return sub->hasAnimations() || subtreeAnimates(*sub); });
}

// Whether two device transforms differ by a translation of whole pixels only.
bool sameUpToWholePixels(const QTransform &a, const QTransform &b)
{
    constexpr double kLinear = 1e-9, kShift = 1e-6;
    if (a.type() > QTransform::TxRotate || b.type() > QTransform::TxRotate)
        return false; // perspective: never reused
    const auto near = [](double x, double y, double tolerance) { return std::abs(x - y) <= tolerance; };
    if (!near(a.m11(), b.m11(), kLinear) || !near(a.m12(), b.m12(), kLinear) || !near(a.m21(), b.m21(), kLinear)
        || !near(a.m22(), b.m22(), kLinear))
        return false;
    const double dx = a.dx() - b.dx(), dy = a.dy() - b.dy();
    return near(dx, std::round(dx), kShift) && near(dy, std::round(dy), kShift);
}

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
    changed(Change::Placement);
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
    changed(Change::Placement);
}

void Layer::setHidden(bool hidden)
{
    m_hidden = hidden;
    changed();
}

void Layer::setTransform(const LayerTransform &transform)
{
    m_model.transform = transform;
    changed(Change::Placement);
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

void Layer::setRasterized(bool rasterized)
{
    m_rasterized = rasterized;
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
    static qint64 added = 0;
    m_animations.push_back(Running {key, std::move(animation), begin, ++added});
    changed(Change::Animations);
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
    changed(Change::Animations);
    complete(removed);
}

void Layer::removeAllAnimations()
{
    if (m_animations.empty())
        return;
    std::vector<Running> removed;
    removed.swap(m_animations);
    changed(Change::Animations);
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
    // A picture that holds knows what it covers: the drawn pixels, not the parts' bounds.
    if (m_rasterized && m_raster.made && rasterHolds())
        return m_raster.local;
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
    if (m_rasterized && renderRaster(painter, state, time))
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

bool Layer::rasterHolds() const
{
    return std::all_of(m_animations.begin(), m_animations.end(),
               [](const Running &r) { return movesOnly(*r.animation); })
        && !subtreeAnimates(*this);
}

void Layer::makeRaster(QPainter &painter, const LayerState &state, double time) const
{
    // Drawn at the device transform of now, over everything the parts cover, then cut to the pixels drawn.
    const QTransform parentDevice = painter.deviceTransform();
    const QTransform device = toSuperlayer(state) * parentDevice;
    m_raster = Raster();
    m_raster.parentDevice = parentDevice;
    m_raster.device = device;
    const QRect area = device.mapRect(localVisualRect(state, time)).toAlignedRect().adjusted(-1, -1, 1, 1);
    m_raster.made = true;
    if (area.isEmpty() || !device.isInvertible())
        return;
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter inner(&image);
        inner.setRenderHints(painter.renderHints());
        inner.setTransform(device * QTransform::fromTranslate(-area.left(), -area.top()));
        paintTree(inner, state, time);
    }
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (bottom < 0)
        return;
    // A pixel of clear margin all round, for the edges of a picture laid down under a transform.
    const QRect drawn = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1) & image.rect();
    m_raster.image = image.copy(drawn);
    m_raster.origin = area.topLeft() + drawn.topLeft();
    m_raster.local = device.inverted().mapRect(QRectF(QRect(m_raster.origin, drawn.size())));
}

bool Layer::renderRaster(QPainter &painter, const LayerState &state, double time) const
{
    if (!rasterHolds() || !painter.device())
        return false;
    if (!m_raster.made || !sameUpToWholePixels(painter.deviceTransform(), m_raster.parentDevice))
        makeRaster(painter, state, time);
    if (m_raster.image.isNull())
        return true; // nothing to show
    // From the picture's pixels to the device's: back to the layer's coordinates as the picture was made, then
    // forward as the layer stands now. At rest that is a shift by whole pixels, which Qt copies as it is.
    const QTransform device = toSuperlayer(state) * painter.deviceTransform();
    QTransform pictureToDevice = QTransform::fromTranslate(m_raster.origin.x(), m_raster.origin.y())
        * m_raster.device.inverted() * device;
    if (sameUpToWholePixels(pictureToDevice, QTransform()))
        pictureToDevice = QTransform::fromTranslate(std::round(pictureToDevice.dx()), std::round(pictureToDevice.dy()));
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(1.0, state.opacity));
    // Sampled smoothly inside; its clear margin makes the edges, so they need no antialiasing of their own.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawInBands(painter, m_raster.image, pictureToDevice);
    painter.restore();
    return true;
}

void Layer::paintTree(QPainter &painter, const LayerState &state, double time) const
{
    paintContent(painter, state);
    for (const Layer *sub : m_sublayers)
        sub->render(painter, time);
}

void Layer::paintContent(QPainter &painter, const LayerState &state) const
{
    if (m_contents.isNull() || !painter.device())
        return;
    const QTransform toBounds = QTransform::fromScale(state.bounds.width() / m_contents.width(),
                                    state.bounds.height() / m_contents.height())
        * QTransform::fromTranslate(state.bounds.left(), state.bounds.top());
    drawInBands(painter, m_contents, toBounds * painter.deviceTransform());
}

QRectF Layer::contentRect(const LayerState &state) const
{
    return m_contents.isNull() ? QRectF() : state.bounds;
}

void Layer::pruneAnimations(double time, Prune &prune, bool deep)
{
    bool moved = false;
    for (auto it = m_animations.begin(); it != m_animations.end();) {
        if (std::isnan(it->begin))
            it->begin = time + it->animation->delay;
        const bool finished = time >= it->begin + it->animation->activeDuration();
        if (finished && it->animation->removedOnCompletion) {
            if (it->animation->onCompletion)
                prune.completions.push_back([done = std::move(it->animation->onCompletion)] { done(true); });
            it = m_animations.erase(it);
            prune.removedAny = true;
            moved = true;
            continue;
        }
        const long frame = it->animation->frameIndex(time - it->begin);
        if (frame < 0) {
            prune.unrepeated = true;
        } else {
            prune.loopFrames.push_back(it->serial);
            prune.loopFrames.push_back(it->animation->frameLook(frame));
        }
        if (!finished) {
            prune.running = true;
            moved = true;
            const double rate = it->animation->frameRateAt(time - it->begin);
            if (rate > 0)
                prune.frameRate = std::max(prune.frameRate, rate);
            else
                prune.displayRate = true;
        }
        ++it;
    }
    if (moved)
        prune.moved.push_back(this);
    if (deep)
        for (Layer *sub : m_sublayers)
            sub->pruneAnimations(time, prune);
}

void Layer::loopFrames(double time, std::vector<qint64> &frames) const
{
    for (const Running &r : m_animations) {
        const long frame = r.animation->frameIndex(time - r.begin);
        if (frame >= 0) {
            frames.push_back(r.serial);
            frames.push_back(r.animation->frameLook(frame));
        }
    }
    for (const Layer *sub : m_sublayers)
        sub->loopFrames(time, frames);
}

double Layer::nextLoopFrame(double time) const
{
    double next = std::numeric_limits<double>::infinity();
    for (const Running &r : m_animations)
        if (r.animation->repeatsFrames() && !std::isnan(r.begin))
            next = std::min(next, r.begin + r.animation->nextFrameAfter(time - r.begin));
    for (const Layer *sub : m_sublayers)
        next = std::min(next, sub->nextLoopFrame(time));
    return next;
}

void Layer::loopLayers(std::vector<const Layer *> &layers) const
{
    if (std::any_of(
            m_animations.begin(), m_animations.end(), [](const Running &r) { return r.animation->repeatsFrames(); }))
        layers.push_back(this);
    for (const Layer *sub : m_sublayers)
        sub->loopLayers(layers);
}

void Layer::changed(Change change)
{
    // Find the root and which of its sublayers this change belongs to (none: the root itself). The pictures
    // of rasterized layers on the way hold the old look: they are made again when next drawn.
    const Layer *child = nullptr;
    const Layer *layer = this;
    for (;;) {
        if (layer->m_rasterized && change != Change::Animations && (layer != this || change == Change::Look))
            layer->m_raster = Raster();
        if (!layer->m_superlayer)
            break;
        child = layer;
        layer = layer->m_superlayer;
    }
    if (layer->m_host)
        layer->m_host->setNeedsFrame(child, change != Change::Animations);
}

double Layer::hostTime() const
{
    const LayerHost *h = host();
    return h ? h->animator().now() : std::numeric_limits<double>::quiet_NaN();
}
