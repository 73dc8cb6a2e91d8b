// DesktopTools.cpp: thin wrappers over the X command-line tools, and a screen grab through Xlib.
#include "support/DesktopTools.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <optional>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace DesktopTools {

QString run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    // Runs a program and returns its standard output. Standard error is not read.
    QProcess process;
    process.start(program, arguments);
    // On timeout the process is killed and its output dropped.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waiting after kill lets the process end before the QProcess is destroyed.
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<quint64> searchWindows(const QStringList &criteria)
{
    // xdotool walks the whole window tree and dies on the X error it meets when a window it has listed is
    // destroyed before it asks about it, printing nothing: windows another program retires as the search
    // runs. Such a search says nothing about the windows sought and is made again; a search that finds
    // nothing exits quietly.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QProcess process;
        process.start(QStringLiteral("xdotool"), QStringList {QStringLiteral("search")} + criteria);
        // A hung xdotool is not retried: the search gives up with an empty list.
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        // An X error means the window tree changed during the walk, so the output is incomplete
        // and the search is made again.
        if (process.readAllStandardError().contains("X Error"))
            continue;
        QList<quint64> out;
        // xdotool prints one decimal window id per line. Blank lines, such as the last newline,
        // are skipped.
        for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                out.append(line.trimmed().toULongLong());
        return out;
    }
    // Five runs that all hit an X error yield no windows, the same result as finding none.
    return {};
}

QList<quint64> windowsNamed(const QString &title)
{
    // --name takes a regular expression. The anchors make the whole title match, and any regex
    // characters in the title act as such.
    return searchWindows(
        {QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^") + title + QStringLiteral("$")});
}

QList<quint64> waitForWindows(const QString &title, int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QList<quint64> found;
    // do-while searches at least once, even with a timeout of 0.
    do {
        found = windowsNamed(title);
        if (found.size() == count)
            return found;
        QThread::msleep(50);
    } while (timer.elapsed() < timeoutMs);
    // On timeout it returns the last result, whose size differs from count. The caller tells the
    // two outcomes apart by the size.
    return found;
}

QRect geometry(quint64 window)
{
    const QString text = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    const auto number = [&](const char *label) {
        // The sign is allowed because a window partly off screen has negative coordinates. A label
        // that is not found yields 0.
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(text).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

QString property(quint64 window, const QString &name)
{
    // xprop's raw text, including the property name it prints before the value.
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
        // A null area means the whole screen. Any other area is clipped to the screen, and one
        // wholly outside it is empty, so no image is fetched and a null image is returned.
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
                // Copied row by row, because bytes_per_line can exceed width × 4 when the server
                // pads rows.
                for (int y = 0; y < image->height; ++y)
                    std::memcpy(out.scanLine(y), image->data + std::ptrdiff_t(y) * image->bytes_per_line,
                        std::size_t(image->width) * 4);
            }
            // The XImage is freed whether or not its layout was accepted.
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
        // A null grab counts as a change, so only a real image can be returned as still.
        if (now.isNull() || now != last) {
            last = now;
            still.start();
        } else if (still.elapsed() >= stillMs) {
            return last;
        }
        QThread::msleep(50);
    }
    // A screen that never stayed still long enough, or never grabbed, gives a null image.
    return {};
}

namespace {

// The 32-bit items of a property (atoms, windows, cardinals); none when the window has no such property.
std::optional<QList<unsigned long>> longs(Display *display, Window window, const char *name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // Reads up to 4096 items, since the length counts in 32-bit units. A missing property returns
    // no data and so gives nullopt.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, AnyPropertyType, &type,
            &format, &count, &after, &data)
            != Success
        || !data)
        return std::nullopt;
    std::optional<QList<unsigned long>> out;
    // Xlib hands format-32 items back as longs, so they are copied as unsigned long. Any other
    // format gives nullopt, but the data is still freed.
    if (format == 32) {
        const auto *items = reinterpret_cast<const unsigned long *>(data);
        out = QList<unsigned long>(items, items + count);
    }
    XFree(data);
    return out;
}

} // namespace

QList<quint64> stackingOrder()
{
    QList<quint64> order;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return order;
    const Window root = DefaultRootWindow(display);
    // The EWMH list runs from the bottom of the stack to the top.
    if (const auto listed = longs(display, root, "_NET_CLIENT_LIST_STACKING")) {
        for (unsigned long window : *listed)
            order.append(window);
    } else {
        Window rootReturn = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        // Without the EWMH list, the root's children are used. XQueryTree also gives them bottom
        // to top, and only mapped, viewable ones are kept.
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) && children) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes attributes {};
                if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                    order.append(children[i]);
            }
            XFree(children);
        }
    }
    XCloseDisplay(display);
    return order;
}

// An empty string means no fault. It returns "no display" or "no such window" when it cannot look.
QString frameFault(quint64 window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QStringLiteral("no display");
    QString fault;
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, Window(window), &root, &parent, &children, &count)) {
        fault = QStringLiteral("no such window");
    } else if (parent != root) {
        XWindowAttributes own {};
        XWindowAttributes frame {};
        XGetWindowAttributes(display, Window(window), &own);
        XGetWindowAttributes(display, parent, &frame);
        const auto extents = longs(display, Window(window), "_NET_FRAME_EXTENTS");
        const bool noExtents = extents && extents->size() == 4
            && std::all_of(extents->begin(), extents->end(), [](unsigned long e) { return e == 0; });
        // A frame is accepted only with _NET_FRAME_EXTENTS set to four zeros and the same size as
        // the window. Otherwise the message shows both sizes and the extents, or "unset".
        if (!noExtents || own.width != frame.width || own.height != frame.height) {
            QStringList items;
            for (unsigned long e : extents.value_or(QList<unsigned long>()))
                items << QString::number(e);
            fault = QStringLiteral("a frame of %1x%2 around %3x%4, _NET_FRAME_EXTENTS %5")
                        .arg(frame.width).arg(frame.height).arg(own.width).arg(own.height)
                        .arg(extents ? items.join(QLatin1Char(',')) : QStringLiteral("unset"));
        }
    }
    if (children)
        XFree(children);
    XCloseDisplay(display);
    return fault;
}

void key(quint64 window, const QString &combination)
{
    // --sync waits until the window has focus, so the key goes to it.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    // --clearmodifiers releases any modifiers held down during the key, so they cannot change the
    // combination.
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), combination});
}

} // namespace DesktopTools
