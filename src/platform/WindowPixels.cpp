// WindowPixels.cpp: ZPixmap images through Xlib on Qt's own X connection, so each request is ordered after
// Qt's requests for the same window (its mapping, its own paints).
#include "platform/WindowPixels.h"

#include "platform/QtXDisplay.h"

#include <QImage>
#include <QWindow>

#include <algorithm>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>

WindowPixels::~WindowPixels()
{
    if (Display *display = QtXDisplay::get())
        for (const unsigned long pixmap : m_stored)
            XFreePixmap(display, pixmap);
    release();
}

void WindowPixels::release()
{
    if (m_gc)
        XFreeGC(static_cast<Display *>(m_display), static_cast<GC>(m_gc));
    m_gc = nullptr;
    m_display = nullptr;
    m_window = 0;
    m_usable = false;
}

bool WindowPixels::use(QWindow *window)
{
    if (!window)
        return false;
    const auto id = ::Window(window->winId());
    if (id != m_window) {
        // A window of another depth (no compositing manager gave it an alpha channel) would take the pixels
        // wrongly: asked once per native window, as is Qt's connection (the lookup costs a good part of a put).
        release();
        auto *display = QtXDisplay::get();
        if (!display)
            return false;
        m_display = display;
        m_window = id;
        XWindowAttributes attributes {};
        m_usable = XGetWindowAttributes(display, id, &attributes) && attributes.depth == 32;
        if (m_usable) {
            // No GraphicsExpose or NoExpose event for each copy from a kept frame: each would wake the program.
            XGCValues values {};
            values.graphics_exposures = False;
            m_gc = XCreateGC(display, id, GCGraphicsExposures, &values);
        }
    }
    return m_usable && m_gc;
}

void WindowPixels::send(unsigned long drawable, const QImage &image, const std::vector<QRect> &rects, QPoint shift)
{
    auto *display = static_cast<Display *>(m_display);
    XImage picture {};
    picture.width = image.width();
    picture.height = image.height();
    picture.format = ZPixmap;
    picture.data = const_cast<char *>(reinterpret_cast<const char *>(image.constBits()));
    picture.byte_order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst;
    picture.bitmap_unit = 32;
    picture.bitmap_bit_order = picture.byte_order;
    picture.bitmap_pad = 32;
    picture.depth = 32;
    picture.bytes_per_line = int(image.bytesPerLine());
    picture.bits_per_pixel = 32;
    picture.red_mask = 0xff0000;
    picture.green_mask = 0x00ff00;
    picture.blue_mask = 0x0000ff;
    if (!XInitImage(&picture))
        return;
    for (const QRect &r : rects) {
        const QRect inside = r & image.rect();
        if (!inside.isEmpty())
            XPutImage(display, drawable, static_cast<GC>(m_gc), &picture, inside.x(), inside.y(),
                inside.x() - shift.x(), inside.y() - shift.y(), unsigned(inside.width()), unsigned(inside.height()));
    }
}

bool WindowPixels::put(QWindow *window, const QImage &image, const std::vector<QRect> &rects)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied || !use(window))
        return false;
    send(m_window, image, rects, {});
    XFlush(static_cast<Display *>(m_display));
    return true;
}

quint64 WindowPixels::store(QWindow *window, const QImage &image, const QRect &rect)
{
    const QRect inside = rect & image.rect();
    if (image.format() != QImage::Format_ARGB32_Premultiplied || inside.isEmpty() || !use(window))
        return 0;
    auto *display = static_cast<Display *>(m_display);
    const Pixmap pixmap = XCreatePixmap(display, m_window, unsigned(inside.width()), unsigned(inside.height()), 32);
    if (!pixmap)
        return 0;
    send(pixmap, image, {inside}, inside.topLeft());
    m_stored.push_back(pixmap);
    return pixmap;
}

void WindowPixels::drop(quint64 stored)
{
    const auto it = std::find(m_stored.begin(), m_stored.end(), stored);
    if (it == m_stored.end())
        return;
    m_stored.erase(it);
    if (Display *display = QtXDisplay::get())
        XFreePixmap(display, Pixmap(stored));
}
