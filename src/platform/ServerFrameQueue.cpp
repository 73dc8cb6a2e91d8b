// ServerFrameQueue.cpp: the waits and copies on a connection of their own, the counter and clip that end them.
#include "platform/ServerFrameQueue.h"

#include "base/Log.h"
#include "platform/QtXDisplay.h"
#include "platform/X11Connection.h"

#include <QWindow>

#include <cmath>
#include <cstring>
#include <limits>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

namespace {

XSyncValue syncValue(qint64 value)
{
    XSyncValue v;
    XSyncIntsToValue(&v, unsigned(quint64(value) & 0xffffffffu), int(value >> 32));
    return v;
}

qint64 fromSyncValue(const XSyncValue &v)
{
    return qint64((quint64(quint32(XSyncValueHigh32(v))) << 32) | quint64(XSyncValueLow32(v)));
}

} // namespace

struct ServerFrameQueue::X
{
    Display *qt = nullptr; // Qt's connection: the counter, the clip and the server's clock go through it
    std::unique_ptr<X11Connection> waits; // blocked by each wait until its moment
    XSyncCounter serverTime = 0;
    XSyncCounter cancelled = 0; // every wait also ends once this reaches generation + 1
    qint64 generation = 0;
    Window window = 0;
    GC gc = nullptr; // the copies' context for this generation (made on Qt's connection, freed on the waits')
};

ServerFrameQueue::ServerFrameQueue(std::function<double()> clock)
    : m_clock(std::move(clock))
{
}

ServerFrameQueue::~ServerFrameQueue()
{
    if (!m_x)
        return;
    cancel();
    if (m_x->gc)
        XFreeGC(m_x->qt, m_x->gc);
    // The waits let go by the cancel still name the counter: it goes after them, on their connection.
    Display *last = m_x->waits->isBroken() ? m_x->qt : m_x->waits->display();
    XSyncDestroyCounter(last, m_x->cancelled);
    XFlush(last);
    XFlush(m_x->qt);
}

bool ServerFrameQueue::usable(QWindow *window)
{
    if (m_failed || !window)
        return false;
    if (!m_x) {
        auto x = std::make_unique<X>();
        x->qt = QtXDisplay::get();
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (!x->qt || !XSyncQueryExtension(x->qt, &eventBase, &errorBase) || !XSyncInitialize(x->qt, &major, &minor)) {
            m_failed = true;
            return false;
        }
        int count = 0;
        if (XSyncSystemCounter *counters = XSyncListSystemCounters(x->qt, &count)) {
            for (int i = 0; i < count; ++i)
                if (std::strcmp(counters[i].name, "SERVERTIME") == 0)
                    x->serverTime = counters[i].counter;
            XSyncFreeSystemCounterList(counters);
        }
        auto opened = X11Connection::open(QByteArray(DisplayString(x->qt)), lcApp());
        if (!x->serverTime || !opened || !XSyncInitialize((*opened)->display(), &major, &minor)) {
            qCInfo(lcApp, "The X server cannot show frames at set moments: the pet's loops wake the program for each");
            m_failed = true;
            return false;
        }
        x->waits = std::move(*opened);
        x->cancelled = XSyncCreateCounter(x->qt, syncValue(0));
        m_x = std::move(x);
    }
    if (m_x->waits->isBroken())
        return false;
    const auto id = Window(window->winId());
    if (id != m_x->window) {
        cancel();
        if (m_x->gc)
            XFreeGC(m_x->qt, m_x->gc);
        m_x->gc = nullptr;
        m_x->window = id;
    }
    if (!m_x->gc) {
        // No GraphicsExpose or NoExpose event for each copy: nobody reads them.
        XGCValues values {};
        values.graphics_exposures = False;
        m_x->gc = XCreateGC(m_x->qt, id, GCGraphicsExposures, &values);
    }
    return m_x->gc != nullptr;
}

bool ServerFrameQueue::serverTimeNow(qint64 &serverMs, double &at)
{
    XSyncValue value;
    const double before = m_clock();
    // A round trip on Qt's connection: the server has also taken the frames stored through it before.
    if (!XSyncQueryCounter(m_x->qt, m_x->serverTime, &value))
        return false;
    const double after = m_clock();
    serverMs = fromSyncValue(value);
    at = (before + after) / 2;
    return true;
}

bool ServerFrameQueue::queue(QWindow *window, const std::vector<Step> &steps)
{
    if (!usable(window))
        return false;
    if (steps.empty())
        return true;
    qint64 serverMs = 0;
    double at = 0;
    if (!serverTimeNow(serverMs, at))
        return false;
    Display *waits = m_x->waits->display();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        if (i > 0 && steps[i - 1].at == step.at) {
            // Another part of the same frame: no wait of its own.
            XCopyArea(waits, Pixmap(step.stored), m_x->window, m_x->gc, step.source.x(), step.source.y(),
                unsigned(step.source.width()), unsigned(step.source.height()), step.to.x(), step.to.y());
            continue;
        }
        XSyncWaitCondition conditions[2] {};
        conditions[0].trigger.counter = m_x->serverTime;
        conditions[0].trigger.value_type = XSyncAbsolute;
        conditions[0].trigger.wait_value = syncValue(serverMs + std::llround((step.at - at) * 1000));
        conditions[0].trigger.test_type = XSyncPositiveComparison;
        conditions[1].trigger.counter = m_x->cancelled;
        conditions[1].trigger.value_type = XSyncAbsolute;
        conditions[1].trigger.wait_value = syncValue(m_x->generation + 1);
        conditions[1].trigger.test_type = XSyncPositiveComparison;
        // No event when a wait ends: nobody reads them.
        for (XSyncWaitCondition &c : conditions)
            XSyncMaxValue(&c.event_threshold);
        XSyncAwait(waits, conditions, 2);
        XCopyArea(waits, Pixmap(step.stored), m_x->window, m_x->gc, step.source.x(), step.source.y(),
            unsigned(step.source.width()), unsigned(step.source.height()), step.to.x(), step.to.y());
    }
    XFlush(waits);
    // Errors (a window gone meanwhile) go to the connection's handler as they are read; nothing else comes.
    while (XEventsQueued(waits, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(waits, &event);
    }
    m_queued = true;
    return true;
}

void ServerFrameQueue::cancel()
{
    if (!m_x || !m_queued)
        return;
    m_queued = false;
    // First the clip, then the counter, on one connection: the copies the counter lets go draw nothing.
    XSetClipRectangles(m_x->qt, m_x->gc, 0, 0, nullptr, 0, Unsorted);
    XSyncSetCounter(m_x->qt, m_x->cancelled, syncValue(++m_x->generation));
    XFlush(m_x->qt);
    // The old context goes once the copies that use it are done: after them, on their connection.
    if (!m_x->waits->isBroken()) {
        XFreeGC(m_x->waits->display(), m_x->gc);
        XFlush(m_x->waits->display());
    } else {
        XFreeGC(m_x->qt, m_x->gc); // no copy of a broken connection runs any more
    }
    m_x->gc = nullptr;
}
