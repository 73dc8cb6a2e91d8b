// X11DesktopWindows.cpp: property reads and stack walks. A top-level window at a point is usually the
// window manager's frame; the application's own window (the "client", which carries WM_STATE) lies
// inside it, and the frame-to-client answers are kept in a small cache.
#include "platform/X11DesktopWindows.h"

#include "base/Log.h"
#include "platform/DesktopApps.h"
#include "platform/ScreenScaling.h"
#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QHash>
#include <QStringDecoder>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <iterator>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace {

constexpr int kClientCacheLimit = 256;
constexpr int kClientSearchLimit = 64; // windows looked at below a frame
constexpr long kMaxClientListBytes = 4 * 4096;
constexpr long kMaxIconBytes = 4 * 1024 * 1024;
constexpr unsigned long kMaxIconSide = 1024;
constexpr unsigned long kIconSide = 32;

struct XFreeDeleter {
    void operator()(void *p) const { XFree(p); }
};
template <class T>
using XPtr = std::unique_ptr<T, XFreeDeleter>;

enum class Read { Ok, Missing, Gone, TooLong };

struct Property {
    Read status = Read::Missing;
    QByteArray bytes; // format 8
    std::vector<unsigned long> values; // format 32 (Xlib hands them out as longs)
};

// WM_CLASS is Latin-1 by the old rules, UTF-8 in practice: take UTF-8 when the bytes are valid UTF-8.
QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

using ListedWindow = DesktopWindows::ListedWindow;

struct X11DesktopWindows::Private {
    DesktopApps &apps;
    QByteArray displayName;
    std::unique_ptr<X11Connection> connection;
    Atom activeWindowAtom = None;
    Atom pidAtom = None;
    Atom wmStateAtom = None;
    Atom gtkAppIDAtom = None;
    Atom clientListAtom = None;
    Atom windowTypeAtom = None;
    Atom normalTypeAtom = None;
    Atom stateAtom = None;
    Atom skipTaskbarAtom = None;
    Atom iconAtom = None;
    bool inputShapes = false; // the server knows input regions (SHAPE 1.1)
    QHash<Window, Window> clients;

    Display *ensureDisplay()
    {
        if (connection && !connection->isBroken())
            return connection->display();
        clients.clear();
        auto opened = X11Connection::open(displayName, lcTap());
        if (!opened) {
            connection.reset();
            return nullptr;
        }
        connection = std::move(opened.value());
        Display *dpy = connection->display();
        const char *names[] = {"_NET_ACTIVE_WINDOW", "_NET_WM_PID", "WM_STATE", "_GTK_APPLICATION_ID",
            "_NET_CLIENT_LIST", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
            "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_ICON"};
        constexpr int kAtoms = int(std::size(names));
        Atom atoms[kAtoms] = {};
        XInternAtoms(dpy, const_cast<char **>(names), kAtoms, False, atoms);
        activeWindowAtom = atoms[0];
        pidAtom = atoms[1];
        wmStateAtom = atoms[2];
        gtkAppIDAtom = atoms[3];
        clientListAtom = atoms[4];
        windowTypeAtom = atoms[5];
        normalTypeAtom = atoms[6];
        stateAtom = atoms[7];
        skipTaskbarAtom = atoms[8];
        iconAtom = atoms[9];
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        inputShapes = XShapeQueryExtension(dpy, &eventBase, &errorBase) && XShapeQueryVersion(dpy, &major, &minor)
            && (major > 1 || (major == 1 && minor >= 1));
        return connection->isBroken() ? nullptr : dpy;
    }

    Property read(Window window, Atom name, Atom type, int format, long maxBytes)
    {
        Property out;
        Display *dpy = ensureDisplay();
        if (!dpy || !window)
            return {Read::Gone, {}, {}};
        Atom actualType = None;
        int actualFormat = 0;
        unsigned long count = 0, after = 0;
        unsigned char *raw = nullptr;
        const int status = XGetWindowProperty(dpy, window, name, 0, (maxBytes + 3) / 4, False, type, &actualType,
                                              &actualFormat, &count, &after, &raw);
        XPtr<unsigned char> data(raw);
        if (status != Success || connection->isBroken())
            return {Read::Gone, {}, {}};
        if (actualType == None || actualFormat != format || (type != AnyPropertyType && actualType != type))
            return out; // missing, or not what the property should be
        if (after > 0)
            return {Read::TooLong, {}, {}};
        out.status = Read::Ok;
        if (format == 8) {
            out.bytes = QByteArray(reinterpret_cast<const char *>(data.get()), qsizetype(count));
        } else if (format == 32) {
            const auto *longs = reinterpret_cast<const unsigned long *>(data.get());
            out.values.assign(longs, longs + count);
        }
        return out;
    }

    // The application's window in (or at) a top-level window; none when the window is gone.
    std::optional<Window> client(Window window)
    {
        if (const auto it = clients.constFind(window); it != clients.constEnd())
            return *it;
        const Read own = read(window, wmStateAtom, AnyPropertyType, 32, 64).status;
        if (own == Read::Gone)
            return std::nullopt;
        Window found = own == Read::Ok ? window : 0;
        // Breadth first below a frame, as window managers put the client near the top.
        std::deque<Window> queue {window};
        int looked = 0;
        while (!found && !queue.empty() && looked < kClientSearchLimit) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            const Window current = queue.front();
            queue.pop_front();
            if (!XQueryTree(connection->display(), current, &root, &parent, &children, &count)) {
                if (current == window)
                    return std::nullopt; // the window itself went away
                continue;
            }
            XPtr<Window> owned(children);
            for (unsigned i = 0; i < count && !found && looked < kClientSearchLimit; ++i, ++looked) {
                if (read(children[i], wmStateAtom, AnyPropertyType, 32, 64).status == Read::Ok)
                    found = children[i];
                else
                    queue.push_back(children[i]);
            }
        }
        if (connection->isBroken())
            return std::nullopt;
        if (!found)
            found = window; // unmanaged windows (overlays, menus) are their own client
        if (clients.size() > kClientCacheLimit)
            clients.clear();
        clients.insert(window, found);
        return found;
    }

    // The image of _NET_WM_ICON nearest to kIconSide (larger ones preferred), into `out`.
    void readIcon(Window window, ListedWindow &out)
    {
        const Property p = read(window, iconAtom, XA_CARDINAL, 32, kMaxIconBytes);
        if (p.status != Read::Ok)
            return;
        const std::vector<unsigned long> &v = p.values;
        size_t best = 0, bestWidth = 0, bestHeight = 0;
        for (size_t at = 0; at + 2 <= v.size();) {
            const unsigned long width = v[at], height = v[at + 1];
            if (width == 0 || height == 0 || width > kMaxIconSide || height > kMaxIconSide
                || v.size() - at - 2 < width * height)
                break; // malformed: keep what was found before it
            const auto distance = [](unsigned long side) {
                return side >= kIconSide ? side - kIconSide : 2 * (kIconSide - side);
            };
            if (!bestWidth || distance(width) < distance(bestWidth)) {
                best = at + 2;
                bestWidth = width;
                bestHeight = height;
            }
            at += 2 + width * height;
        }
        if (!bestWidth)
            return;
        out.iconSize = QSize(int(bestWidth), int(bestHeight));
        out.iconPixels.reserve(qsizetype(bestWidth * bestHeight));
        for (size_t i = 0; i < bestWidth * bestHeight; ++i)
            out.iconPixels.append(quint32(v[best + i])); // the longs hold 32 bits each
    }

    // Whether `window`, mapped, takes the pointer at the physical point (x, y).
    bool takesPointerAt(Window window, int x, int y)
    {
        Display *dpy = connection->display();
        XWindowAttributes attributes {};
        if (!XGetWindowAttributes(dpy, window, &attributes) || attributes.map_state != IsViewable)
            return false;
        const int border = attributes.border_width;
        const int left = attributes.x, top = attributes.y;
        if (x < left || y < top || x >= left + attributes.width + 2 * border
            || y >= top + attributes.height + 2 * border)
            return false;
        if (!inputShapes)
            return true;
        int count = 0, ordering = 0;
        XPtr<XRectangle> rects(XShapeGetRectangles(dpy, window, ShapeInput, &count, &ordering));
        for (int i = 0; i < count; ++i) {
            const XRectangle &r = rects.get()[i];
            const int rx = x - left - border, ry = y - top - border;
            if (rx >= r.x && ry >= r.y && rx < r.x + r.width && ry < r.y + r.height)
                return true;
        }
        return false; // an empty input region lets everything through
    }
};

X11DesktopWindows::X11DesktopWindows(DesktopApps &apps, QByteArray displayName) : d(new Private {apps, displayName})
{
}

X11DesktopWindows::~X11DesktopWindows() = default;

void X11DesktopWindows::prepare()
{
    d->apps.ensureLoaded();
    d->ensureDisplay();
}

DesktopWindows::WindowId X11DesktopWindows::activeWindow()
{
    if (!d->ensureDisplay())
        return 0;
    const Property p = d->read(d->connection->root(), d->activeWindowAtom, XA_WINDOW, 32, 4);
    return p.status == Read::Ok && !p.values.empty() ? p.values.front() : 0;
}

bool X11DesktopWindows::hasScreens()
{
    return !ScreenScaling::current().isEmpty();
}

DesktopWindows::WindowId X11DesktopWindows::windowAt(std::optional<QPointF> point, WindowId below)
{
    Display *dpy = d->ensureDisplay();
    if (!dpy)
        return 0;
    const Window root = d->connection->root();
    int x = 0, y = 0;
    if (point) {
        const QPointF physical = ScreenScaling::toPhysical(*point, ScreenScaling::current());
        x = qRound(physical.x());
        y = qRound(physical.y());
    } else {
        Window r = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned mask = 0;
        if (!XQueryPointer(dpy, root, &r, &child, &x, &y, &wx, &wy, &mask))
            return 0;
    }
    if (!below) {
        // The server's own answer: the top-level window that would get a click there.
        Window child = 0;
        int dx = 0, dy = 0;
        if (!XTranslateCoordinates(dpy, root, root, x, y, &dx, &dy, &child))
            return 0;
        return child;
    }
    Window r = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, root, &r, &parent, &children, &count))
        return 0;
    XPtr<Window> owned(children);
    // Children come bottom to top; find `below` and look further down.
    qint64 index = qint64(count) - 1;
    while (index >= 0 && children[index] != below)
        --index;
    for (--index; index >= 0; --index) {
        if (d->takesPointerAt(children[index], x, y))
            return children[index];
    }
    return 0;
}

DesktopWindows::WindowId X11DesktopWindows::clientWindow(WindowId window)
{
    if (!window || !d->ensureDisplay())
        return window;
    return d->client(Window(window)).value_or(window);
}

std::optional<bool> X11DesktopWindows::ownWindowLetsMouseThrough(WindowId window)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    const QWindowList own = QGuiApplication::topLevelWindows();
    const auto find = [&](WindowId id) -> std::optional<bool> {
        for (const QWindow *w : own) {
            if (w->handle() && w->winId() == id)
                return w->flags().testFlag(Qt::WindowTransparentForInput);
        }
        return std::nullopt;
    };
    if (const auto direct = find(window))
        return direct;
    if (own.isEmpty())
        return std::nullopt;
    const auto client = d->client(Window(window));
    return client && *client != window ? find(*client) : std::nullopt;
}

std::optional<qint64> X11DesktopWindows::ownerPID(WindowId window)
{
    const auto client = d->client(Window(window));
    if (!client)
        return std::nullopt;
    const Property p = d->read(*client, d->pidAtom, XA_CARDINAL, 32, 4);
    if (p.status == Read::Gone)
        return std::nullopt;
    if (p.status != Read::Ok || p.values.empty() || p.values.front() == 0 || p.values.front() > 0x7fffffffUL)
        return 0; // not said, or nonsense: the window does not tell its owner
    return qint64(p.values.front());
}

std::optional<QString> X11DesktopWindows::appID(WindowId window)
{
    const auto client = d->client(Window(window));
    if (!client)
        return std::nullopt;
    const Property toolkit = d->read(*client, d->gtkAppIDAtom, AnyPropertyType, 8, kMaxClassBytes);
    const Property wmClass = d->read(*client, XA_WM_CLASS, AnyPropertyType, 8, kMaxClassBytes);
    if (toolkit.status == Read::Gone || wmClass.status == Read::Gone)
        return std::nullopt;
    // Cut names could match the wrong rule: a window with overlong names names nothing.
    if (toolkit.status == Read::TooLong || wmClass.status == Read::TooLong)
        return std::nullopt;
    const QList<QByteArray> parts = wmClass.bytes.split('\0');
    const QString instance = parts.size() > 0 ? decodeText(parts[0]) : QString();
    const QString className = parts.size() > 1 ? decodeText(parts[1]) : QString();
    QByteArray toolkitID = toolkit.bytes;
    if (const qsizetype nul = toolkitID.indexOf('\0'); nul >= 0)
        toolkitID.truncate(nul);
    const QString id = d->apps.identify(decodeText(toolkitID), instance, className);
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

QList<DesktopWindows::ListedWindow> X11DesktopWindows::listedWindows()
{
    Display *dpy = d->ensureDisplay();
    if (!dpy)
        return {};
    const Property list = d->read(d->connection->root(), d->clientListAtom, XA_WINDOW, 32, kMaxClientListBytes);
    if (list.status != Read::Ok)
        return {};
    QList<ListedWindow> windows;
    for (const unsigned long id : list.values) {
        const Window window = Window(id);
        ListedWindow out;
        out.window = window;
        const Property types = d->read(window, d->windowTypeAtom, XA_ATOM, 32, 64);
        if (types.status == Read::Gone)
            continue; // closed while we looked
        if (types.status == Read::Ok) {
            out.normal = std::find(types.values.begin(), types.values.end(), d->normalTypeAtom) != types.values.end();
        } else {
            // No type given: a window that belongs to another one is a dialog.
            out.normal = d->read(window, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, 4).status != Read::Ok;
        }
        const Property state = d->read(window, d->stateAtom, XA_ATOM, 32, 256);
        out.skipTaskbar = state.status == Read::Ok
            && std::find(state.values.begin(), state.values.end(), d->skipTaskbarAtom) != state.values.end();
        out.appID = appID(window);
        out.pid = ownerPID(window).value_or(0);
        if (out.normal && !out.skipTaskbar)
            d->readIcon(window, out);
        windows.append(out);
    }
    return windows;
}
