// WindowPixels.h: putting pixels straight into a translucent top-level window on X11, past Qt's backing store.
// A widget repaint uploads the pixels into a copy on the server and copies that into the window, with two
// round trips through the socket and Qt's whole paint machinery; for a small window that changes a few pixels
// many times a second (the pet breathing) that costs more than the drawing. Here a change is one request.
// The window then shows pixels Qt's backing store does not hold: its owner repaints through Qt whenever Qt
// could show the window from that copy again (an expose). Main thread.
#pragma once

#include <QRect>
#include <QtGlobal>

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

    // Keeps a copy of the `rect` (device pixels) of `image` (as for put) in the X server, for frames shown
    // again and again (see ServerFrameQueue): 0, having kept nothing, where it cannot. Each copy, a pixmap
    // of the window's depth holding `rect` from its top left, lives until dropped or this goes.
    quint64 store(QWindow *window, const QImage &image, const QRect &rect);
    void drop(quint64 stored);

private:
    void release();
    // Readies the graphics context for `window`; false where its pixels cannot be put.
    bool use(QWindow *window);
    void send(unsigned long drawable, const QImage &image, const std::vector<QRect> &rects, QPoint shift);

    void *m_display = nullptr; // Qt's X connection (an Xlib Display)
    unsigned long m_window = 0; // the native window the context below belongs to
    void *m_gc = nullptr; // its graphics context (an Xlib GC)
    bool m_usable = false; // whether that window takes the image's pixels as they are
    std::vector<unsigned long> m_stored; // the copies kept in the server (Pixmaps)
};
