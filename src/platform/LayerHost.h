// LayerHost.h: the top of a layer tree that something paints (a LayerWidget, an OverlayWindow, or an
// offscreen image in tests and benchmarks). It owns the root layer, takes frames from the Animator while
// its layers change or animate, and at each frame asks for a repaint of only the areas its layers covered
// before and cover now. The root stays at the host's origin with the host's size: move, scale and fade
// its sublayers instead. Main thread only.
#pragma once

#include "platform/Layer.h"

#include <QRegion>

#include <functional>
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

    void setSize(QSizeF size);
    // Paints every layer that meets `region` (in the host's coordinates) as it is at frameTime(). The
    // caller clears the region first when the surface is not cleared for it.
    void paint(QPainter &painter, const QRegion &region);

    // Asked for at every frame with the areas to repaint; a widget calls update(region) here.
    std::function<void(const QRegion &)> onRepaint;

    // Called by layers: `child` (a sublayer of the root, or none for the root itself) changed. [main]
    void setNeedsFrame(const Layer *child);
    // Called by the Animator at each frame; returns whether the host wants more frames. [main]
    bool frame(double now);

private:
    struct Shown {
        const Layer *layer; // compared only, never followed: it may be gone
        QRectF rect;
    };

    QRectF &shownRect(const Layer *layer);

    Animator &m_animator;
    Layer m_root;
    double m_time = 0;
    bool m_awake = false;
    bool m_rootDirty = false;
    std::vector<const Layer *> m_dirty;
    std::vector<Shown> m_shown;
};
