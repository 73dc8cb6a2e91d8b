// WindowPixels.cpp: ZPixmap images through Xlib on Qt's own X connection, so each request is ordered after
// Qt's requests for the same window (its mapping, its own paints).
#include "platform/WindowPixels.h"

#include <QGuiApplication>
#include <QImage>
#include <QWindow>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>

namespace {

Display *qtDisplay()
{
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->display() : nullptr;
}

} // namespace

WindowPixels::~WindowPixels()
{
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

bool WindowPixels::put(QWindow *window, const QImage &image, const std::vector<QRect> &rects)
{
    if (!window || image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const auto id = ::Window(window->winId());
    if (id != m_window) {
        // A window of another depth (no compositing manager gave it an alpha channel) would take the pixels
        // wrongly: asked once per native window, as is Qt's connection (the lookup costs a good part of a put).
        release();
        auto *display = qtDisplay();
        if (!display)
            return false;
        m_display = display;
        m_window = id;
        XWindowAttributes attributes {};
        m_usable = XGetWindowAttributes(display, id, &attributes) && attributes.depth == 32;
        if (m_usable)
            m_gc = XCreateGC(display, id, 0, nullptr);
    }
    if (!m_usable || !m_gc)
        return false;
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
        return false;
    for (const QRect &r : rects) {
        const QRect inside = r & image.rect();
        if (!inside.isEmpty())
            XPutImage(display, id, static_cast<GC>(m_gc), &picture, inside.x(), inside.y(), inside.x(), inside.y(),
                unsigned(inside.width()), unsigned(inside.height()));
    }
    XFlush(display);
    return true;
}
