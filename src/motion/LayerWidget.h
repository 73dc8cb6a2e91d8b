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

    // The frames of endless loops kept to be shown again, and the memory their pixels take here (as much
    // again in the window system, where it keeps a copy).
    int keptFrames() const { return int(m_kept.size()); }
    std::size_t keptBytes() const { return m_keptBytes; }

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
    // A copy of the `rect` (device pixels) of the retained `frame` kept by the window system for showStored,
    // or 0 where it keeps none.
    virtual quint64 storeFrame(const QImage &frame, const QRect &rect);
    // Shows the `pixels` (device pixels of the window, inside the stored rectangle, whose top left lies at
    // `origin`) from a stored copy without a paint event; false to have them put or painted as usual.
    virtual bool showStored(quint64 stored, QPoint origin, const std::vector<QRect> &pixels);
    virtual void dropStored(quint64 stored);

private:
    // A frame of endless loops kept to be shown again (see LayerHost::frameKey): the pixels of `rect`.
    struct Kept
    {
        std::vector<qint64> key;
        QRect rect; // device pixels
        QImage pixels;
        quint64 stored = 0; // the window system's copy, if any
    };

    void repaintArea(const QRegion &region);
    // Shows the kept frame of the host's last frame, where one covers `needed`; false where none does.
    bool showKept(const std::vector<qint64> &key, const QRect &needed);
    // Keeps `needed` of the retained frame for the host's last frame.
    void keepFrame(const std::vector<qint64> &key, const QRect &needed);
    // Hands the changed `pixels` (device pixels) of the retained frame on: put straight in, else painted now.
    void hand(const std::vector<QRect> &pixels);
    void dropKept();
    // Brings the kept frame to the widget's size and pixel ratio, drawn whole; false when it already was.
    bool ensureFrame();
    // Lays `pixels`, whose top left goes at `origin` (device pixels), into the kept frame and returns the part of
    // it (device pixels) whose pixels changed.
    QRect keep(const QImage &pixels, QPoint origin);

    LayerHost m_host;
    bool m_retainsFrame = false;
    QImage m_frame; // premultiplied ARGB at the widget's pixel ratio, while the frame is retained
    QImage m_canvas; // the same size: where each frame is drawn before it is compared with the kept one
    std::vector<Kept> m_kept; // while the frame is retained: the frames of the loops as they run now
    std::size_t m_keptBytes = 0;
};
