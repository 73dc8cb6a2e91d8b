// TrayColors.cpp: the tray manager's colours property over Qt's X connection, and the screen's pixels.
#include "platform/TrayColors.h"

#include "platform/QtXDisplay.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace TrayColors {

std::optional<QColor> publishedForeground()
{
    Display *display = QtXDisplay::get();
    if (!display)
        return std::nullopt;
    // The tray manager owns a selection named per screen number: screen 0 gives
    // "_NET_SYSTEM_TRAY_S0"; no owner means no XEmbed tray.
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(display));
    const ::Window manager = XGetSelectionOwner(display, XInternAtom(display, selection.constData(), False));
    if (manager == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // Twelve cardinals, 16 bits a channel: foreground, error, warning and success as red, green, blue.
    const int status = XGetWindowProperty(display, manager, XInternAtom(display, "_NET_SYSTEM_TRAY_COLORS", False),
        0, 12, False, XA_CARDINAL, &type, &format, &count, &after, &data);
    std::optional<QColor> foreground;
    // Xlib hands format-32 items back as an array of C long, hence the unsigned long reads; the
    // first three items, the foreground's red, green and blue, are enough.
    if (status == Success && data && format == 32 && count >= 3) {
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        // Each channel is cut to 16 bits; fromRgba64's alpha defaults to fully opaque.
        foreground = QColor::fromRgba64(quint16(values[0]), quint16(values[1]), quint16(values[2]));
    }
    // Freed whenever Xlib returned data, also when its format or count was rejected.
    if (data)
        XFree(data);
    return foreground;
}

std::optional<QColor> backgroundAround(const QRect &iconFrame)
{
    // Needs a running QGuiApplication and a screen under the frame's centre; a frame under 4
    // pixels either way gives no usable corners.
    QScreen *screen = qGuiApp ? QGuiApplication::screenAt(iconFrame.center()) : nullptr;
    if (!screen || iconFrame.width() < 4 || iconFrame.height() < 4)
        return std::nullopt;
    // grabWindow(0, …) takes coordinates relative to the screen: a screen at (1920, 0) and a frame
    // at (1950, 5) give (30, 5).
    const QRect local = iconFrame.translated(-screen->geometry().topLeft());
    const QImage image = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage();
    // The grab can come back smaller than asked, or empty.
    if (image.width() < 2 || image.height() < 2)
        return std::nullopt;
    const QColor corners[] = {image.pixelColor(0, 0), image.pixelColor(image.width() - 1, 0),
        image.pixelColor(0, image.height() - 1), image.pixelColor(image.width() - 1, image.height() - 1)};
    for (const QColor &corner : corners) {
        // Distance in RGB from the first corner, summed over channels: (40,40,40) against
        // (50,45,40) is 15 and agrees, while anything over 24 disagrees.
        const int apart = std::abs(corner.red() - corners[0].red()) + std::abs(corner.green() - corners[0].green())
            + std::abs(corner.blue() - corners[0].blue());
        if (apart > 24)
            return std::nullopt; // a picture behind the tray, or something else over the corners
    }
    // With all four corners agreeing, the first one's colour stands for the background.
    return corners[0];
}

} // namespace TrayColors
