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

    // The frames of endless loops the window system keeps to show by itself, and the memory they take there.
    int aheadFrames() const { return int(m_ahead.size()); }
    std::size_t aheadBytes() const { return m_aheadBytes; }
    // Called with the moment of each frame of the loops handed to the window system to show by itself, and
    // with the moment from which those not shown yet were dropped again (a change came).
    std::function<void(double time)> onFrameAhead;
    std::function<void(double from)> onAheadDropped;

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
    // Frames of endless loops the window system shows by itself at their moments, while nothing but the loops
    // changes: the program then sleeps between them instead of waking for each.
    // A copy of the `rect` (device pixels) of `frame` kept by the window system, or 0 where it keeps none.
    virtual quint64 storeFrame(const QImage &frame, const QRect &rect);
    virtual void dropStored(quint64 stored);
    struct StoredStep
    {
        double at; // the moment (the Animator's clock) the frame shows
        quint64 stored; // a frame kept by storeFrame
        QPoint origin; // where its top left lies in the window (device pixels)
        QRect rect; // the part of it to show, in the window (device pixels); several steps may share a moment
    };
    // Whether the window system can show stored frames at their moments now.
    virtual bool canShowAhead();
    // Has the window system show the stored frames at their moments, after those handed over before; false,
    // having handed over nothing, where it cannot.
    virtual bool queueStored(const std::vector<StoredStep> &steps);
    // Drops the stored frames handed over and not shown yet: none shows afterwards.
    virtual void cancelQueued();

private:
    struct AheadFrame
    {
        std::vector<qint64> key; // LayerHost::frameKey
        quint64 stored;
        QRect rect; // device pixels
    };

    void repaintArea(const QRegion &region);
    // Hands the changed `pixels` (device pixels) of the retained frame on: put straight in, else painted now.
    void hand(const std::vector<QRect> &pixels);
    // With the host's frame just drawn as `key`: has the window system show the loops' next frames by itself.
    void startAhead(const std::vector<qint64> &key);
    enum class Plan {
        Handed, // the frames up to the moment asked for are handed over
        Grown, // a frame reached past the loops' area: the frames kept were dropped to be made over a larger one
        TooLarge, // the loops have more frames than are kept
        Refused, // the window system cannot take them now
    };
    // Hands over the loops' frames after m_aheadUntil up to `until`.
    Plan planAhead(double until);
    // Ends the frames shown ahead; returns the area (the widget's coordinates) where the window may now show
    // another frame than the retained one, which the caller draws again.
    QRegion stopAhead();
    // Ends the frames shown ahead and has the window system forget those it keeps.
    void dropFrames();
    // Brings the kept frame to the widget's size and pixel ratio, drawn whole; false when it already was.
    bool ensureFrame();
    // The `pixels` (device pixels) of the canvas, read in place.
    QImage canvasPart(const QRect &pixels) const;
    // Lays `pixels`, whose top left goes at `origin` (device pixels), into the kept frame and returns the part of
    // it (device pixels) whose pixels changed.
    QRect keep(const QImage &pixels, QPoint origin);

    LayerHost m_host;
    bool m_retainsFrame = false;
    QImage m_frame; // premultiplied ARGB at the widget's pixel ratio, while the frame is retained
    QImage m_canvas; // the same size: where each frame is drawn before it is compared with the kept one
    // The loops' frames the window system keeps, each of the same area, for loops whose keys begin with
    // m_aheadLoops (the count of changes and the loops' numbers).
    std::vector<AheadFrame> m_ahead;
    std::size_t m_aheadBytes = 0;
    std::vector<qint64> m_aheadLoops;
    QRect m_aheadArea; // the widget's coordinates: all the loops cover from frame to frame
    bool m_aheadRefused = false; // those loops' frames cannot be shown ahead: drawn as they come
    double m_aheadRetry = 0; // when to try again after the window system could not take them
    bool m_aheadStale = false; // the frames kept hold a smaller area than the loops now need
    bool m_aheadQueued = false; // frames are handed over and some may be still to show
    double m_aheadUntil = 0; // the moment up to which frames are handed over
    std::vector<qint64> m_aheadLast; // the key of the last frame handed over (or drawn before them)
    double m_aheadLastAt = 0; // and its moment
};
