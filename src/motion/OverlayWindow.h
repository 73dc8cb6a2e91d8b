// OverlayWindow.h: a frameless window over the desktop that shows a layer tree (the ripples, and later
// the indicators and the pet). It floats above other windows, never takes focus and, when click-through,
// lets every click reach the windows below. With a compositing manager it is simply translucent. Without
// one, translucent pixels would show black (and screen grabs could not see a window of another depth), so
// a shaped window is an ordinary opaque window cut to the pixels it draws. The kind is chosen when the
// window is made; make new windows when the compositing manager comes or goes. Main thread only.
#pragma once

#include "motion/LayerWidget.h"
#include "platform/ServerFrameQueue.h"
#include "platform/WindowPixels.h"

#include <QImage>
#include <QRegion>

class OverlayWindow : public LayerWidget
{
public:
    enum class Kind {
        Translucent, // needs a compositing manager
        Shaped, // works everywhere; costs a shape update per frame
    };

    // How the window stands among the others.
    enum class Stacking {
        Unmanaged, // placed by the program alone, above every managed window
        Managed, // placed by the window manager, whose layers (above, below) its owner sets
    };

    // A window covering `frame` (global logical pixels).
    OverlayWindow(Animator &animator, const QRect &frame, Kind kind, bool clickThrough = true,
        Stacking stacking = Stacking::Unmanaged);

    bool isShaped() const { return m_shaped; }
    // Brings the window above windows that were raised since it was shown.
    void bringToFront();

    // Keeps the pixels of `image` (premultiplied ARGB) whose alpha reaches `threshold` as opaque colour,
    // clears the others, and returns the region of the kept pixels, moved by `offset`.
    static QRegion keepOpaquePixels(QImage &image, int threshold, QPoint offset);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    bool putFrame(const QImage &frame, const std::vector<QRect> &pixels) override;
    quint64 storeFrame(const QImage &frame, const QRect &rect) override;
    void dropStored(quint64 stored) override;
    bool canShowAhead() override;
    bool queueStored(const std::vector<StoredStep> &steps) override;
    void cancelQueued() override;

private:
    void paintShaped(const QRegion &region);
    void applyShape(const QRegion &shape);

    bool m_shaped = false;
    bool m_managed = false;
    WindowPixels m_pixels; // a translucent window's retained frames go straight to the X server
    ServerFrameQueue m_queue; // and its loops' frames kept there show by themselves (after m_pixels: goes first)
    bool m_backingStoreBehind = false; // Qt's copy of the window lacks frames put straight into it
    QRegion m_shape; // device pixels
};
