// WindowPixels.h: putting pixels straight into a translucent top-level window on X11, past Qt's backing store.
// A widget repaint uploads the pixels into a copy on the server and copies that into the window, with two
// round trips through the socket and Qt's whole paint machinery; for a small window that changes a few pixels
// many times a second (the pet breathing) that costs more than the drawing. Here a change is one request.
// The window then shows pixels Qt's backing store does not hold: its owner repaints through Qt whenever Qt
// could show the window from that copy again (an expose). Main thread.
#pragma once

#include <QRect>

#include <vector>

class QImage;
class QWindow;

class WindowPixels
{
public:
    WindowPixels() = default;
    ~WindowPixels();
    WindowPixels(const WindowPixels &) = delete;
    WindowPixels &operator=(const WindowPixels &) = delete;

    // Puts the `rects` (device pixels) of `image` (premultiplied ARGB, the window's pixels from its top left)
    // into `window` at the same places and sends them. False, having sent nothing, where it cannot (off X11, a
    // window not of 32-bit depth): the caller paints through Qt then.
    bool put(QWindow *window, const QImage &image, const std::vector<QRect> &rects);

private:
    void release();

    void *m_display = nullptr; // Qt's X connection (an Xlib Display)
    unsigned long m_window = 0; // the native window the context below belongs to
    void *m_gc = nullptr; // its graphics context (an Xlib GC)
    bool m_usable = false; // whether that window takes the image's pixels as they are
};
