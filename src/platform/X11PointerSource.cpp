// X11PointerSource.cpp: decoding XInput 2 raw events into pointer events.
//
// Buttons come from the raw press and release events of all master devices, with X's numbering turned
// into ours (1 left, 3 right, 2 middle, 8 back, 9 forward, 10 and up further buttons); 4 to 7 are wheel
// steps. Movement is listened to only while someone wants it (a held button, the wake tap), so that an
// idle pointer costs nothing. Scrolling comes two ways:
//  - devices that scroll in steps (wheels, high-resolution wheels, XTEST) give wheel steps 4 to 7, which
//    the server also makes from the smooth axes of a wheel at each whole increment;
//  - touchpads scroll smoothly: their raw motion on the scroll axes is heard from the touchpad itself
//    and measured in increments, and the steps the server makes from it are ignored.
#include "platform/X11PointerSource.h"

#include "base/Log.h"
#include "platform/ScreenScaling.h"
#include "platform/X11Connection.h"

#include <QSocketNotifier>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XI.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>

namespace {

constexpr char kNoHearing[] = "Clicks can't be heard in this session: ";

Error noHearing(const QString &why)
{
    return Error {QLatin1String(kNoHearing) + why + QLatin1Char('.')};
}

struct XFreeDeleter {
    void operator()(void *p) const { XFree(p); }
};
struct DeviceInfoDeleter {
    void operator()(XIDeviceInfo *p) const { XIFreeDeviceInfo(p); }
};
struct DeviceListDeleter {
    void operator()(XDeviceInfo *p) const { XFreeDeviceList(p); }
};

// Frees the data of an event cookie when it goes out of scope.
class CookieData
{
public:
    CookieData(Display *display, XGenericEventCookie *cookie) : m_display(display), m_cookie(cookie)
    {
        m_valid = XGetEventData(display, cookie);
    }
    ~CookieData()
    {
        if (m_valid)
            XFreeEventData(m_display, m_cookie);
    }
    CookieData(const CookieData &) = delete;
    CookieData &operator=(const CookieData &) = delete;
    bool valid() const { return m_valid; }

private:
    Display *m_display;
    XGenericEventCookie *m_cookie;
    bool m_valid = false;
};

struct ScrollAxis {
    int number;
    double increment;
};

struct Device {
    bool touchpad = false;
    std::vector<ScrollAxis> scrollAxes;

    const ScrollAxis *scrollAxis(int number) const
    {
        for (const ScrollAxis &axis : scrollAxes) {
            if (axis.number == number)
                return &axis;
        }
        return nullptr;
    }
};

// Our raw button number for an X button, or -1 for the wheel steps and nonsense.
int rawButtonFor(int xButton)
{
    switch (xButton) {
    case 1:
        return 0;
    case 3:
        return 1;
    case 2:
        return 2;
    default:
        return xButton >= 8 ? xButton - 5 : -1;
    }
}

// The keyboard is never listened to: no selection may name a key event.
constexpr bool isKeyEvent(int event)
{
    return event == XI_KeyPress || event == XI_KeyRelease || event == XI_RawKeyPress || event == XI_RawKeyRelease;
}
static_assert(!isKeyEvent(XI_RawButtonPress) && !isKeyEvent(XI_RawButtonRelease) && !isKeyEvent(XI_RawMotion)
              && !isKeyEvent(XI_HierarchyChanged));

bool isWheelButton(int xButton)
{
    return xButton >= 4 && xButton <= 7;
}

bool looksLikeTouchpad(const char *name)
{
    const QByteArray lower = QByteArray(name).toLower();
    return lower.contains("touchpad") || lower.contains("trackpad");
}

struct Connected {
    std::unique_ptr<X11Connection> connection;
    int opcode = 0;
};

Expected<Connected> connectWithXInput(const QByteArray &displayName)
{
    auto connection = X11Connection::open(displayName, lcTap());
    if (!connection)
        return noHearing(QStringLiteral("no X11 display is reachable (%1)").arg(connection.error().message));
    Display *display = (*connection)->display();
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError))
        return noHearing(QStringLiteral("the X server does not offer XInput"));
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major * 100 + minor < 202)
        return noHearing(QStringLiteral("the X server offers XInput %1.%2, and 2.2 is needed").arg(major).arg(minor));
    return Connected {std::move(connection.value()), opcode};
}

} // namespace

struct X11PointerSource::Private {
    X11PointerSource *q = nullptr;
    std::unique_ptr<X11Connection> connection;
    int opcode = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    Window marker = 0;
    unsigned selection = Nothing;
    std::map<int, Device> devices;
    std::set<int> selectedTouchpads;
    QPointF lastPointer;
    bool draining = false;
    bool drainPosted = false;
    bool brokenReported = false;

    Display *display() const { return connection->display(); }

    void refreshDevices()
    {
        devices.clear();
        int count = 0;
        std::unique_ptr<XIDeviceInfo, DeviceInfoDeleter> info(XIQueryDevice(display(), XIAllDevices, &count));
        for (int i = 0; info && i < count; ++i) {
            Device &device = devices[info.get()[i].deviceid];
            device.touchpad = looksLikeTouchpad(info.get()[i].name);
            for (int c = 0; c < info.get()[i].num_classes; ++c) {
                const XIAnyClassInfo *any = info.get()[i].classes[c];
                if (any->type != XIScrollClass)
                    continue;
                const auto *scroll = reinterpret_cast<const XIScrollClassInfo *>(any);
                if (scroll->increment != 0 && std::isfinite(scroll->increment))
                    device.scrollAxes.push_back(ScrollAxis {scroll->number, scroll->increment});
            }
        }
        // The kind of device (touchpad, mouse, ...) is only known to the XInput 1 device list.
        const Atom touchpadType = XInternAtom(display(), XI_TOUCHPAD, True);
        int listed = 0;
        std::unique_ptr<XDeviceInfo, DeviceListDeleter> list(XListInputDevices(display(), &listed));
        for (int i = 0; list && touchpadType != None && i < listed; ++i) {
            auto it = devices.find(int(list.get()[i].id));
            if (it != devices.end() && list.get()[i].type == touchpadType)
                it->second.touchpad = true;
        }
    }

    const Device &device(int id)
    {
        auto it = devices.find(id);
        if (it == devices.end()) {
            refreshDevices();
            it = devices.try_emplace(id).first; // unknown even now: scrolls in steps
        }
        return it->second;
    }

    void applySelection()
    {
        if (connection->isBroken())
            return;
        std::vector<int> ids;
        std::vector<std::vector<unsigned char>> bits;
        const auto add = [&](int deviceId, std::initializer_list<int> events) {
            ids.push_back(deviceId);
            bits.emplace_back(events.size() ? XIMaskLen(XI_LASTEVENT) : 0, 0);
            for (int event : events)
                XISetMask(bits.back().data(), event);
        };
        add(XIAllDevices, {XI_HierarchyChanged});
        if ((selection & Buttons) && (selection & Motion))
            add(XIAllMasterDevices, {XI_RawButtonPress, XI_RawButtonRelease, XI_RawMotion});
        else if (selection & Buttons)
            add(XIAllMasterDevices, {XI_RawButtonPress, XI_RawButtonRelease});
        else if (selection & Motion)
            add(XIAllMasterDevices, {XI_RawMotion});
        else
            add(XIAllMasterDevices, {});

        // Touchpads are heard directly for their scrolling, which their master reports as movement.
        std::set<int> touchpads;
        if (selection & Buttons) {
            for (const auto &[id, device] : devices) {
                if (device.touchpad && !device.scrollAxes.empty())
                    touchpads.insert(id);
            }
        }
        for (int id : touchpads)
            add(id, {XI_RawMotion});
        for (int id : selectedTouchpads) {
            if (!touchpads.count(id) && devices.count(id))
                add(id, {});
        }
        selectedTouchpads = std::move(touchpads);

        std::vector<XIEventMask> masks;
        for (std::size_t i = 0; i < ids.size(); ++i)
            masks.push_back(XIEventMask {ids[i], int(bits[i].size()), bits[i].empty() ? nullptr : bits[i].data()});
        XISelectEvents(display(), connection->root(), masks.data(), int(masks.size()));
        // Waits until the server has taken the selection: it serves each connection in its own order, so a
        // selection only written out could still be waiting while another client's input (a click, XTEST)
        // went by unheard, such as the first click after the tap starts or the first movement of a drag.
        XSync(display(), False);
    }

    void deliver(const Event &event)
    {
        if (selection != Nothing && q->onEvent)
            q->onEvent(event);
    }

    void handleButton(int evtype, const XIRawEvent *raw, bool &motionPending)
    {
        if (!(selection & Buttons))
            return;
        if (motionPending) {
            motionPending = false;
            deliver(Event {Event::Kind::Motion, 0, quint32(raw->time), 0});
        }
        const int xButton = raw->detail;
        if (isWheelButton(xButton)) {
            // Steps the server made from a touchpad's smooth scrolling: the touchpad itself is heard.
            const bool emulated = raw->flags & XIPointerEmulated;
            if (evtype == XI_RawButtonPress && !(emulated && device(raw->sourceid).touchpad))
                deliver(Event {Event::Kind::WheelNotch, 0, quint32(raw->time), 0});
            return;
        }
        const int rawButton = rawButtonFor(xButton);
        if (rawButton < 0)
            return;
        const auto kind = evtype == XI_RawButtonPress ? Event::Kind::Press : Event::Kind::Release;
        deliver(Event {kind, rawButton, quint32(raw->time), 0});
    }

    void handleMotion(const XIRawEvent *raw, bool &motionPending)
    {
        const Device &source = device(raw->sourceid);
        double scrolled = 0;
        bool moved = false;
        int value = 0;
        for (int axis = 0; axis < raw->valuators.mask_len * 8; ++axis) {
            if (!XIMaskIsSet(raw->valuators.mask, axis))
                continue;
            const double v = raw->valuators.values[value++];
            if (const ScrollAxis *scroll = source.scrollAxis(axis))
                scrolled += std::abs(v / scroll->increment);
            else if (v != 0)
                moved = true;
        }
        const bool fromTouchpadItself = raw->deviceid == raw->sourceid;
        if (fromTouchpadItself) {
            if ((selection & Buttons) && source.touchpad && scrolled > 0 && !(raw->flags & XIPointerEmulated))
                deliver(Event {Event::Kind::SmoothScroll, 0, quint32(raw->time), scrolled});
        } else if (moved && (selection & Motion)) {
            motionPending = true;
        }
    }

    void drain()
    {
        drainPosted = false;
        if (draining) // a callback asked again; the running loop picks everything up
            return;
        draining = true;
        bool motionPending = false;
        Display *dpy = display();
        while (!connection->isBroken() && XPending(dpy) > 0) {
            XEvent event;
            XNextEvent(dpy, &event);
            XGenericEventCookie *cookie = &event.xcookie;
            if (selection == Nothing || cookie->type != GenericEvent || cookie->extension != opcode)
                continue; // switched off: what is queued is dropped
            CookieData data(dpy, cookie);
            if (!data.valid())
                continue;
            switch (cookie->evtype) {
            case XI_RawButtonPress:
            case XI_RawButtonRelease:
                handleButton(cookie->evtype, static_cast<const XIRawEvent *>(cookie->data), motionPending);
                break;
            case XI_RawMotion:
                handleMotion(static_cast<const XIRawEvent *>(cookie->data), motionPending);
                break;
            case XI_HierarchyChanged:
                refreshDevices();
                applySelection();
                break;
            default:
                break;
            }
        }
        if (motionPending && (selection & Motion) && !connection->isBroken())
            deliver(Event {Event::Kind::Motion, 0, 0, 0});
        draining = false;
        reportIfBroken();
    }

    // Events that a round trip read into Xlib's queue do not wake the socket notifier again.
    void drainSoonIfQueued()
    {
        if (draining || drainPosted || connection->isBroken() || XQLength(display()) == 0)
            return;
        drainPosted = true;
        QMetaObject::invokeMethod(
            q, [this] { drain(); }, Qt::QueuedConnection);
    }

    void reportIfBroken()
    {
        if (!connection->isBroken() || brokenReported)
            return;
        brokenReported = true;
        if (notifier)
            notifier->setEnabled(false);
        if (q->onBroken)
            q->onBroken();
    }
};

Expected<std::unique_ptr<X11PointerSource>> X11PointerSource::open(const QByteArray &displayName)
{
    auto connected = connectWithXInput(displayName);
    if (!connected)
        return connected.error();
    auto d = std::make_unique<Private>();
    d->connection = std::move(connected->connection);
    d->opcode = connected->opcode;
    Display *display = d->display();

    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    d->marker = XCreateWindow(display, d->connection->root(), -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                              CopyFromParent, CWOverrideRedirect, &attributes);
    XStoreName(display, d->marker, "Zinnet event tap");
    d->refreshDevices();
    d->applySelection();
    return std::unique_ptr<X11PointerSource>(new X11PointerSource(std::move(d)));
}

Expected<void> X11PointerSource::checkAccess(const QByteArray &displayName)
{
    auto connected = connectWithXInput(displayName);
    if (!connected)
        return connected.error();
    return {};
}

X11PointerSource::X11PointerSource(std::unique_ptr<Private> p) : d(std::move(p))
{
    d->q = this;
    d->notifier = std::make_unique<QSocketNotifier>(d->connection->fd(), QSocketNotifier::Read);
    QObject::connect(d->notifier.get(), &QSocketNotifier::activated, this, [this] { d->drain(); });
    d->lastPointer = QPointF();
}

X11PointerSource::~X11PointerSource()
{
    d->notifier.reset();
}

unsigned X11PointerSource::selection() const
{
    return d->selection;
}

void X11PointerSource::select(unsigned selection)
{
    // Selecting again what is selected asks the server again: the way back from a lost selection.
    d->selection = selection;
    d->applySelection();
    d->drainSoonIfQueued();
}

QPointF X11PointerSource::pointer()
{
    if (d->connection->isBroken())
        return d->lastPointer;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    if (XQueryPointer(d->display(), d->connection->root(), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &mask))
        d->lastPointer = ScreenScaling::toLogical(QPointF(rootX, rootY), ScreenScaling::current());
    d->drainSoonIfQueued();
    d->reportIfBroken();
    return d->lastPointer;
}

unsigned X11PointerSource::buttonsDown()
{
    if (d->connection->isBroken())
        return 0;
    Display *dpy = d->display();
    int pointerDevice = 0;
    if (!XIGetClientPointer(dpy, None, &pointerDevice))
        return 0;
    Window root = 0, child = 0;
    double rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    XIButtonState buttons {};
    XIModifierState modifiers {};
    XIGroupState group {};
    const bool answered = XIQueryPointer(dpy, pointerDevice, d->connection->root(), &root, &child, &rootX, &rootY,
                                         &windowX, &windowY, &buttons, &modifiers, &group);
    std::unique_ptr<unsigned char, XFreeDeleter> mask(buttons.mask);
    d->drainSoonIfQueued();
    d->reportIfBroken();
    unsigned down = 0;
    for (int xButton = 1; answered && xButton < buttons.mask_len * 8; ++xButton) {
        const int raw = rawButtonFor(xButton);
        if (raw >= 0 && raw < 32 && XIMaskIsSet(buttons.mask, xButton))
            down |= 1u << raw;
    }
    return down;
}

void X11PointerSource::poll()
{
    d->drain();
}

PointerSource::Health X11PointerSource::check()
{
    if (d->connection->isBroken())
        return Health::Broken;
    int count = 0;
    std::unique_ptr<XIEventMask, XFreeDeleter> masks(XIGetSelectedEvents(d->display(), d->connection->root(), &count));
    if (d->connection->isBroken()) {
        d->reportIfBroken();
        return Health::Broken;
    }
    d->drainSoonIfQueued();
    if (d->selection == Nothing)
        return Health::Fine;
    const XIEventMask *masters = nullptr;
    for (int i = 0; masks && i < count; ++i) {
        if (masks.get()[i].deviceid == XIAllMasterDevices)
            masters = &masks.get()[i];
    }
    const auto isSet = [&](int event) {
        return masters && event / 8 < masters->mask_len && XIMaskIsSet(masters->mask, event);
    };
    const bool buttonsFine = !(d->selection & Buttons) || (isSet(XI_RawButtonPress) && isSet(XI_RawButtonRelease));
    const bool motionFine = !(d->selection & Motion) || isSet(XI_RawMotion);
    return buttonsFine && motionFine ? Health::Fine : Health::SelectionLost;
}

quint64 X11PointerSource::markerWindow() const
{
    return d->marker;
}
