// DesktopTools.cpp: thin wrappers over the X command-line tools, and a screen grab through Xlib.
#include "support/DesktopTools.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace DesktopTools {

QString run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<quint64> windowsNamed(const QString &title)
{
    QList<quint64> out;
    const QString text = run(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^") + title + QStringLiteral("$")});
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out.append(line.trimmed().toULongLong());
    return out;
}

QList<quint64> waitForWindows(const QString &title, int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QList<quint64> found;
    do {
        found = windowsNamed(title);
        if (found.size() == count)
            return found;
        QThread::msleep(50);
    } while (timer.elapsed() < timeoutMs);
    return found;
}

QRect geometry(quint64 window)
{
    const QString text = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    const auto number = [&](const char *label) {
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(text).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

QString property(quint64 window, const QString &name)
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), name});
}

QImage grabScreen(const QRect &area)
{
    // Straight from the server: a grab through xwd and ffmpeg takes half a second even on an idle
    // machine and seconds on a loaded one, longer than a ripple lasts on the screen.
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes {};
    QImage out;
    if (XGetWindowAttributes(display, root, &attributes)) {
        const QRect screen(0, 0, attributes.width, attributes.height);
        const QRect wanted = area.isNull() ? screen : area & screen;
        XImage *image = wanted.isEmpty() ? nullptr
                                         : XGetImage(display, root, wanted.x(), wanted.y(), unsigned(wanted.width()),
                                             unsigned(wanted.height()), AllPlanes, ZPixmap);
        if (image) {
            // The test desktops' servers run at 24 bits: pixels of four bytes, blue first, the layout of
            // Format_RGB32. Any other layout is reported as a failed grab.
            if (image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00
                && image->blue_mask == 0xFF && image->byte_order == LSBFirst) {
                out = QImage(image->width, image->height, QImage::Format_RGB32);
                for (int y = 0; y < image->height; ++y)
                    std::memcpy(out.scanLine(y), image->data + std::ptrdiff_t(y) * image->bytes_per_line,
                        std::size_t(image->width) * 4);
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return out;
}

QImage waitUntilStill(const QRect &area, int stillMs, int timeoutMs)
{
    QElapsedTimer total;
    total.start();
    QElapsedTimer still;
    QImage last;
    while (total.elapsed() < timeoutMs) {
        const QImage now = grabScreen(area);
        if (now.isNull() || now != last) {
            last = now;
            still.start();
        } else if (still.elapsed() >= stillMs) {
            return last;
        }
        QThread::msleep(50);
    }
    return {};
}

void key(quint64 window, const QString &combination)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), combination});
}

} // namespace DesktopTools
