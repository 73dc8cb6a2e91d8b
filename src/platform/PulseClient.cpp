// PulseClient.cpp: the loop thread, the context's life and the bounded waits.
#include "platform/PulseClient.h"

#include <pulse/pulseaudio.h>

#include <cmath>

void PulseLoopDeleter::operator()(pa_threaded_mainloop *loop) const
{
    // Stopping ends the loop thread before free, so no callback can still be running while the
    // loop is freed.
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
}

void PulseContextDeleter::operator()(pa_context *context) const
{
    // Our callbacks must not hear the end we asked for.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_set_subscribe_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

void PulseStreamDeleter::operator()(pa_stream *stream) const
{
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_moved_callback(stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream, nullptr, nullptr);
    // Only a stream that is still being created or is ready is disconnected. A failed or
    // terminated one is only unreffed.
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

void PulseOperationDeleter::operator()(pa_operation *operation) const
{
    pa_operation_unref(operation);
}

PulseClient::Locker::Locker(const PulseClient &client)
    : m_loop(client.loop())
{
    // Held for the Locker's scope. Every call into the context from the main thread, and every
    // waitUntil, needs it.
    pa_threaded_mainloop_lock(m_loop);
}

PulseClient::Locker::~Locker()
{
    pa_threaded_mainloop_unlock(m_loop);
}

PulseClient::PulseClient(const char *name)
    : m_name(name)
    , m_loop(pa_threaded_mainloop_new())
{
    Q_ASSERT(m_loop); // only fails when out of memory
    // The thread runs from construction, and all of the context's callbacks run on it.
    pa_threaded_mainloop_start(m_loop.get());
}

PulseClient::~PulseClient()
{
    {
        // The context's deleter calls into the context, which the loop thread may be using at the
        // same moment, so it is reset under the lock.
        Locker lock(*this);
        m_context.reset();
    }
    m_loop.reset(); // stops the thread
}

void PulseClient::connect()
{
    // The old context goes first, with its callbacks cleared by the deleter, so its state changes
    // cannot reach setLink after the new attempt starts.
    m_context.reset();
    m_reason.clear();

    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Zinnet");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "app.zinnet.Zinnet");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "app.zinnet.Zinnet");
    m_context.reset(pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop.get()), m_name, props));
    pa_proplist_free(props);
    if (!m_context) {
        m_reason = QString::fromUtf8(pa_strerror(PA_ERR_INTERNAL));
        // Failing at once is reported through setLink like a later loss, so owners need only one
        // path for it.
        setLink(Link::Lost);
        return;
    }
    pa_context_set_state_callback(m_context.get(), &PulseClient::contextStateChanged, this);
    // No autospawn: the session starts its sound server, and spawning one here could take long.
    if (pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        m_reason = QString::fromUtf8(pa_strerror(pa_context_errno(m_context.get())));
        m_context.reset();
        setLink(Link::Lost);
        return;
    }
    // It stays Connecting until contextStateChanged reports Ready or Lost.
    setLink(Link::Connecting);
}

bool PulseClient::connectAndWait(double seconds)
{
    connect();
    waitUntil([this] { return m_link != Link::Connecting; }, seconds);
    if (m_link == Link::Ready)
        return true;
    // Still Connecting after the wait, the attempt is dropped with its callbacks, so a late Ready
    // cannot arrive, and it is reported as a timeout.
    if (m_link == Link::Connecting) {
        m_context.reset();
        m_reason = QString::fromUtf8(pa_strerror(PA_ERR_TIMEOUT));
        setLink(Link::Lost);
    }
    return false;
}

void PulseClient::disconnect()
{
    m_context.reset();
    // Set directly, not through setLink: a disconnect that was asked for calls no onLinkChanged.
    m_link = Link::Down;
}

namespace {

// Lives on waitUntil's stack. Its timer is freed before waitUntil returns, so the callback never
// sees it gone.
struct Deadline {
    const PulseClient *client;
    bool passed = false;
};

void deadlinePassed(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *userdata)
{
    auto *deadline = static_cast<Deadline *>(userdata);
    // Set before signalling, so the woken waiter sees the deadline has passed and stops.
    deadline->passed = true;
    deadline->client->signal();
}

} // namespace

bool PulseClient::waitUntil(const std::function<bool()> &done, double seconds) const
{
    // A condition already met returns without making a timer.
    if (done())
        return true;
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop.get());
    Deadline deadline{this};
    timeval when;
    pa_gettimeofday(&when);
    // A negative wait counts as zero. For example, 2.5 s adds 2,500,000 µs to now.
    pa_timeval_add(&when, pa_usec_t(std::llround(std::max(0.0, seconds) * 1e6)));
    pa_time_event *timer = api->time_new(api, &when, &deadlinePassed, &deadline);
    bool ok = false;
    // The wait releases the lock while asleep, and the caller must hold it. Each signal (setLink,
    // an operation's state change, the deadline) wakes it to test done again.
    while (!(ok = done()) && !deadline.passed)
        pa_threaded_mainloop_wait(m_loop.get());
    api->time_free(timer);
    return ok;
}

void PulseClient::signal() const
{
    pa_threaded_mainloop_signal(m_loop.get(), 0);
}

void PulseClient::forget(pa_operation *operation)
{
    if (operation)
        pa_operation_unref(operation);
}

bool PulseClient::waitFor(pa_operation *operation, double seconds) const
{
    if (!operation)
        return false;
    // Unreffed on every return, whether the operation finished or was cancelled.
    const PulseOperationPtr owned(operation);
    // The lambda captures nothing, so it converts to a C callback. The const_cast only fits the
    // void * user data.
    pa_operation_set_state_callback(
        operation, [](pa_operation *, void *self) { static_cast<const PulseClient *>(self)->signal(); },
        const_cast<PulseClient *>(this));
    if (waitUntil([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, seconds))
        return pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_cancel(operation); // its callback must not run once the caller has given up
    return false;
}

void PulseClient::contextStateChanged(pa_context *context, void *self)
{
    auto *client = static_cast<PulseClient *>(self);
    switch (pa_context_get_state(context)) {
    // Intermediate states, such as connecting or authorizing, are ignored, so only Ready and Lost
    // reach the owner.
    case PA_CONTEXT_READY:
        client->setLink(Link::Ready);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // The reason is stored before setLink, so the handler and waiters can read it.
        client->m_reason = QString::fromUtf8(pa_strerror(pa_context_errno(context)));
        client->setLink(Link::Lost);
        break;
    default:
        break;
    }
}

void PulseClient::setLink(Link link)
{
    m_link = link;
    // Waiters are woken before the callback runs, and both see the new link.
    signal();
    if (onLinkChanged)
        onLinkChanged(link);
}
