// Layer.h: the program's small layer and animation toolkit, used by the ripples, the indicators, the
// settings window's previews and the desktop pet. Main thread only.
//
// How to use it:
//   - A LayerHost (inside a LayerWidget or an OverlayWindow) owns a root layer and repaints it with
//     QPainter. Build a tree below it with addSublayer(); plain Layers group and may show an image,
//     ShapeLayers stroke and fill a QPainterPath, GradientLayers fill their bounds with a gradient.
//   - Coordinates are Qt's (y down). A layer's `position` is where its anchor point (unit coordinates
//     of its bounds, default the centre) sits in its superlayer; its transform applies about that point.
//     A layer with zero bounds at the origin therefore draws its paths around its position.
//   - Setting a property shows it at the next frame; nothing animates implicitly. To animate, set the
//     property to its end value and add an explicit animation (Animation.h) under a key; a new animation
//     under the same key replaces the old one, and among several on one property the last added wins.
//   - Time comes from the Animator's clock (the Scheduler's in production, a virtual one in tests); the
//     Animator's frame timer runs only while some host has a running animation or an unpainted change.
//
// Layers do not own each other: whoever makes a layer owns it (as a member or a unique_ptr); destroying
// either end of a link unhooks it.
#pragma once

#include "motion/Animation.h"
#include "motion/LayerValue.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

class LayerHost;
class QPainter;

class Layer
{
public:
    Layer();
    virtual ~Layer();
    Layer(const Layer &) = delete;
    Layer &operator=(const Layer &) = delete;

    Layer *superlayer() const { return m_superlayer; }
    const std::vector<Layer *> &sublayers() const { return m_sublayers; }
    // The host whose tree this layer belongs to, or none.
    LayerHost *host() const;

    QPointF position() const { return m_model.position; }
    QRectF bounds() const { return m_model.bounds; }
    QPointF anchorPoint() const { return m_anchorPoint; }
    double opacity() const { return m_model.opacity; }
    bool isHidden() const { return m_hidden; }
    LayerTransform transform() const { return m_model.transform; }
    bool allowsGroupOpacity() const { return m_groupOpacity; }
    const QImage &contents() const { return m_contents; }
    // The model values, what the layer shows when no animation runs.
    const LayerState &modelState() const { return m_model; }

    // Appends `layer` (taking it from its former superlayer) so that it draws above the others.
    void addSublayer(Layer *layer);
    void insertSublayer(Layer *layer, std::size_t index);
    void removeFromSuperlayer();

    void setPosition(QPointF position);
    void setBounds(const QRectF &bounds);
    void setAnchorPoint(QPointF anchor);
    void setOpacity(double opacity);
    void setHidden(bool hidden);
    void setTransform(const LayerTransform &transform);
    void setScale(double scale) { setTransform(LayerTransform::scaled(scale)); }
    // Draws the layer and its sublayers into one picture first, so that its opacity applies to the whole
    // (overlapping lines inside do not show through each other). Costs an offscreen image while the
    // opacity is below 1.
    void setAllowsGroupOpacity(bool allows);
    // An image drawn to fill the bounds.
    void setContents(const QImage &image);
    // Keeps the layer and its sublayers as one picture, made again only when something in them changes or a
    // sublayer animates: while only the layer's own position, transform and opacity move (a slow swell, a
    // pulse), a frame lays that picture down instead of drawing every part again. As with group opacity, the
    // opacity applies to the whole. The picture is made at the pixels the layer covers on the device, so at
    // rest it shows exactly what drawing the parts would; under a transform of its own that moves far from the
    // one it was made at (a large scale) it blurs.
    void setRasterized(bool rasterized);
    bool isRasterized() const { return m_rasterized; }

    // Starts `animation` now (its delay counts from now), replacing one under the same key. A removed or
    // replaced animation's completion is called before this returns.
    void addAnimation(const QString &key, std::unique_ptr<Animation> animation);
    template <std::derived_from<Animation> A> void addAnimation(const QString &key, A animation)
    {
        addAnimation(key, std::unique_ptr<Animation>(std::make_unique<A>(std::move(animation))));
    }
    void removeAnimation(const QString &key);
    void removeAllAnimations();
    const Animation *animation(const QString &key) const;
    QStringList animationKeys() const;
    bool hasAnimations() const { return !m_animations.empty(); }

    // What the layer shows at `time` (the Animator clock's seconds): the model values with every
    // animation that applies at that moment laid over them.
    LayerState presentation(double time) const;
    // What the layer shows at this moment of its host's clock: where a new animation starts from. The model
    // values when the layer is in no host.
    LayerState presentationNow() const;
    // The area the layer and its sublayers cover at `time`, in its superlayer's coordinates; empty when
    // it is hidden or fully transparent.
    QRectF visualRect(double time) const;
    // Draws the layer and its sublayers as they are at `time` into the painter's current coordinates
    // (those of the superlayer).
    void render(QPainter &painter, double time) const;

    // What a pass over finished animations found.
    struct Prune
    {
        bool running = false; // some animation is still to come or running
        bool removedAny = false; // some animation was forgotten
        double frameRate = 0; // the highest rate a running animation asks for; 0 when none asks
        bool displayRate = false; // a running animation asks for the display's rate
        // The layers whose animations ran or were forgotten in the pass: those whose look may have moved.
        std::vector<const Layer *> moved;
        // The completions of the forgotten animations, for the caller to run once it is done with the tree.
        std::vector<std::function<void()>> completions;
        // Whether some animation that is not an endless loop of repeating frames (Animation::repeatsFrames)
        // is still held, running or filling: what it shows does not come round again.
        bool unrepeated = false;
        // For every endless loop of repeating frames: its number (one per animation added) and what its frame
        // shows (Animation::frameLook), in the order of the tree.
        std::vector<qint64> loopFrames;
    };
    // Forgets finished animations of this layer (and of its sublayers when `deep`), adding what it finds to
    // `prune`. Called by the host at every frame.
    void pruneAnimations(double time, Prune &prune, bool deep = true);
    // For every endless loop of repeating frames of this layer and its sublayers, in the order pruneAnimations
    // lists them: its number and what the frame it shows at `time` shows.
    void loopFrames(double time, std::vector<qint64> &frames) const;
    // The first moment after `time` when one of those loops shows another frame (infinity: none runs).
    double nextLoopFrame(double time) const;
    // This layer and those below it that hold such a loop.
    void loopLayers(std::vector<const Layer *> &layers) const;

protected:
    // Draws this layer's own content (not its sublayers) in its local coordinates.
    virtual void paintContent(QPainter &painter, const LayerState &state) const;
    // The local area this layer's own content covers.
    virtual QRectF contentRect(const LayerState &state) const;
    // What a change touched, for the pictures of rasterized layers.
    enum class Change {
        Look, // what the layer itself draws or holds: its picture and those above it are made again
        Placement, // where and how opaque it stands: the pictures above it are made again, its own holds
        Animations, // an animation came or went: every picture holds (none is used while its parts animate)
    };
    // Every property setter calls this so the host repaints.
    void changed(Change change = Change::Look);
    LayerState &model() { return m_model; }

private:
    friend class LayerHost;

    struct Running
    {
        QString key;
        std::unique_ptr<Animation> animation;
        mutable double begin; // clock seconds; NaN until first seen when added outside a host
        qint64 serial; // this animation's number among all ever added
    };

    // The picture of a rasterized layer and the device transforms it was made at.
    struct Raster
    {
        bool made = false;
        QImage image; // device pixels, its top left at `origin`; cut to what is drawn, null when nothing is
        QPoint origin;
        QRectF local; // what the picture covers, in the layer's coordinates
        QTransform parentDevice; // the superlayer's coordinates to the device's
        QTransform device; // the layer's coordinates to the device's
    };

    // Calls the completions of animations taken off this layer.
    static void complete(std::vector<Running> &removed);
    // Whether the picture of a rasterized layer can show it now: nothing below it animates and its own
    // animations only move it.
    bool rasterHolds() const;
    // Lays down (making it first when needed) the picture of a rasterized layer; false when it cannot show
    // the layer now, which is then drawn part by part.
    bool renderRaster(QPainter &painter, const LayerState &state, double time) const;
    void makeRaster(QPainter &painter, const LayerState &state, double time) const;
    QTransform toSuperlayer(const LayerState &state) const;
    QRectF localVisualRect(const LayerState &state, double time) const;
    void paintTree(QPainter &painter, const LayerState &state, double time) const;
    double hostTime() const;

    Layer *m_superlayer = nullptr;
    std::vector<Layer *> m_sublayers;
    LayerHost *m_host = nullptr; // set on a host's root only
    LayerState m_model;
    QPointF m_anchorPoint {0.5, 0.5};
    bool m_hidden = false;
    bool m_groupOpacity = false;
    bool m_rasterized = false;
    mutable Raster m_raster;
    QImage m_contents;
    std::vector<Running> m_animations;
};
