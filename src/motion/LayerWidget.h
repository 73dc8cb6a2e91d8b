// LayerWidget.h: a widget that shows a layer tree (the settings window's ripple preview, the pet's
// view); OverlayWindow builds on it for windows over the desktop. Main thread only.
#pragma once

#include "motion/LayerHost.h"

#include <QWidget>

#include <functional>
#include <vector>

class LayerWidget : public QWidget
{
public:
    explicit LayerWidget(Animator &animator, QWidget *parent = nullptr);

    LayerHost &host() { return m_host; }
    // The layer to draw into: the widget's own area, origin at its top left.
    Layer &rootLayer() { return m_host.root(); }

    // Keeps the last frame's pixels and draws each frame of the tree into them as it comes, so that Qt (and
    // with it the X server) gets only the pixels that changed, and a frame that changes none costs no paint at
    // all. Meant for small windows that animate for long (the pet): the frame costs its size in memory.
    void setRetainsFrame(bool retains);
    bool retainsFrame() const { return m_retainsFrame; }

    // Called with the changed pixels (device pixels) of each retained frame that went to the window directly,
    // without a paint event (see putFrame).
    std::function<void(const QRegion &)> onPutDirectly;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The pixels of `region` as shown now, one piece per group of touching rectangles (see LayerHost).
    std::vector<LayerHost::Piece> framePieces(const QRegion &region, qreal devicePixelRatio);
    // Hands the `pixels` (device pixels) of the retained `frame` that changed to the window system without a
    // paint event; false to have them painted as usual.
    virtual bool putFrame(const QImage &frame, const std::vector<QRect> &pixels);

private:
    void repaintArea(const QRegion &region);
    // Brings the kept frame to the widget's size and pixel ratio, drawn whole; false when it already was.
    bool ensureFrame();
    // Lays `pixels`, whose top left goes at `origin` (device pixels), into the kept frame and returns the part of
    // it (device pixels) whose pixels changed.
    QRect keep(const QImage &pixels, QPoint origin);

    LayerHost m_host;
    bool m_retainsFrame = false;
    QImage m_frame; // premultiplied ARGB at the widget's pixel ratio, while the frame is retained
    QImage m_canvas; // the same size: where each frame is drawn before it is compared with the kept one
};
