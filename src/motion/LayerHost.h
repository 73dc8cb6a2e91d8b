// LayerHost.h: the top of a layer tree that something paints (a LayerWidget, an OverlayWindow, or an
// offscreen image in tests and benchmarks). It owns the root layer, takes frames from the Animator while
// its layers change or animate, and at each frame asks for a repaint of only the areas its layers covered
// before and cover now. The root stays at the host's origin with the host's size: move, scale and fade
// its sublayers instead. Main thread only.
#pragma once

#include "motion/Layer.h"

#include <QImage>
#include <QRegion>

#include <functional>
#include <memory>
#include <vector>

class Animator;
class QPainter;

class LayerHost
{
public:
    explicit LayerHost(Animator &animator);
    ~LayerHost();
    LayerHost(const LayerHost &) = delete;
    LayerHost &operator=(const LayerHost &) = delete;

    Animator &animator() const { return m_animator; }
    Layer &root() { return m_root; }
    const Layer &root() const { return m_root; }
    // The time the tree is painted at: that of the last frame, or of the first change after a pause.
    double frameTime() const { return m_time; }
    // Whether the host takes frames now (something changed or animates).
    bool isAwake() const { return m_awake; }
    // The frames a second the host needs after its last frame: 0 for the display's rate (something changed,
    // or an animation runs that asks for no lower rate), else the highest rate its running animations ask for.
    double frameRate() const { return m_frameRate; }

    void setSize(QSizeF size);
    // Paints every layer that meets `region` (in the host's coordinates) as it is at frameTime(). The
    // caller clears the region first when the surface is not cleared for it.
    void paint(QPainter &painter, const QRegion &region);

    struct Piece
    {
        QRect rect; // host coordinates
        QImage image; // premultiplied ARGB, `rect` at the given pixel ratio
    };
    // Paints the layers of `region` into images, one per group of touching rectangles of the region (each
    // image holds everything in its rectangle, so it may be laid down with CompositionMode_Source). This is
    // how widgets draw: Qt's raster engine splits every larger antialiased fill across its global thread
    // pool unless it already runs on one of the pool's threads, and for a handful of small rings the
    // hand-offs cost several times the drawing. So the drawing runs on one pool thread while the caller
    // waits (the tree is not touched meanwhile), or on the caller's thread when the pool has no thread
    // free. The images share one buffer the host keeps for the next frames, so they are good until the next
    // call. [main]
    std::vector<Piece> renderPieces(const QRegion &region, qreal devicePixelRatio);
    // The same on the caller's thread into `canvas` (premultiplied ARGB at its pixel ratio, covering the host),
    // which the caller keeps from frame to frame: for a few small pictures laid down from the layers' kept
    // pictures, handing them to the pool, and making a new painting engine for new images, cost more than the
    // drawing. Clears and draws each group of touching rectangles of `region`, and returns those groups in the
    // canvas's pixels. [main]
    std::vector<QRect> renderInto(QImage &canvas, const QRegion &region);

    // What the last frame shows, when only endless loops of repeating frames move the tree: every frame with
    // the same key shows the same pixels, so a frame already drawn may be shown again instead of drawing it.
    // Any other change (a property set by hand, a layer added or taken away, another animation held) makes
    // keys that no earlier frame had; none (null) while other animations are held, or no loop runs. Good until
    // the next frame.
    const std::vector<qint64> *frameKey() const { return m_keyed ? &m_frameKey : nullptr; }
    // The key the frame at `time` will have while nothing changes but the loops (with frameKey()).
    std::vector<qint64> frameKeyAt(double time) const;
    // The first moment after `time` when a loop shows another frame (infinity: none runs).
    double nextLoopFrame(double time) const;
    // Evaluate a frame's key this far past the moment it begins, clear of the rounding at its edge.
    static constexpr double kFrameSlack = 1e-4;
    // What the layers holding loops cover from `from` to `until` (the host's coordinates, whole pixels).
    QRect loopArea(double from, double until) const;
    // Where the frame at `to` may differ from the one at `from` while nothing but the loops changes: what each
    // layer holding a loop covers at either moment (the host's coordinates, whole pixels).
    QRegion loopChange(double from, double to) const;
    // Clears and draws `area` (the host's coordinates) of `canvas` (as for renderInto) as the tree will be at
    // `time` if nothing but its loops changes, and returns it in the canvas's pixels. [main]
    QRect renderAt(QImage &canvas, const QRect &area, double time);
    // Called by the painter of a keyed frame: it shows the frames of the loops until `time` by itself, so the
    // host asks for a frame only kAheadRate times a second until a change comes; 0 when it does not. [main]
    void showsAheadUntil(double time) { m_aheadUntil = time; }
    static constexpr double kAheadRate = 1;

    // Asked for at every frame with the areas to repaint; a widget calls update(region) here.
    std::function<void(const QRegion &)> onRepaint;

    // Called by layers: `child` (a sublayer of the root, or none for the root itself) changed (what some
    // layer is or holds when `look`, else only its animations); the next frame comes at the display's
    // rate. [main]
    void setNeedsFrame(const Layer *child, bool look = true);
    // Called by the Animator at each tick of its timer; returns whether the host wants more frames. A host whose
    // animations ask for fewer frames a second than the timer ticks takes only the ticks nearest its own frames
    // and lets the others pass; one moved only by loops of repeating frames takes every tick, and repaints when a
    // loop's frame changes. [main]
    bool frame(double now);

private:
    struct Visible
    {
        const Layer *layer;
        QRectF rect;
    };
    struct Shown
    {
        const Layer *layer; // compared only, never followed: it may be gone
        QRectF rect;
    };

    QRectF &shownRect(const Layer *layer);
    // The area a layer of the tree covers at `time`, in the host's coordinates.
    QRectF hostRect(const Layer &layer, double time) const;
    std::vector<Visible> visibleSublayers() const;
    void paintVisible(QPainter &painter, const QRegion &region, const std::vector<Visible> &visible);

    Animator &m_animator;
    Layer m_root;
    double m_time = 0;
    bool m_awake = false;
    double m_frameRate = 0;
    double m_due = 0; // when the next frame of a slower host falls due; 0 when it takes every tick
    bool m_rootDirty = false;
    std::vector<const Layer *> m_dirty;
    std::vector<Shown> m_shown;
    std::vector<Shown> m_moving; // the layers that animated in the last frame, and where they were then
    qint64 m_looks = 0; // counts the changes other than to animations
    bool m_keyed = false;
    std::vector<qint64> m_frameKey; // the changes counted, then the loops' numbers and frames
    double m_aheadUntil = 0; // while keyed: until when the painter shows the loops' frames by itself
    bool m_resting = false; // the last frame left the loops' frames to the painter
    std::unique_ptr<uchar[]> m_scratch; // the pieces' pixels, kept between frames
    std::size_t m_scratchSize = 0;
};
