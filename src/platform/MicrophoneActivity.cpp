// MicrophoneActivity.cpp: on every change of a source or a recording stream, list the sources (to
// know the monitors) and then the recording streams, and hand the answer to the main thread.
#include "platform/MicrophoneActivity.h"

#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/PulseClient.h"

#include <QByteArray>
#include <QMetaObject>

#include <pulse/pulseaudio.h>

#include <unistd.h>

#include <cstring>
#include <set>

struct MicrophoneActivity::Impl {
    explicit Impl(MicrophoneActivity *owner)
        : owner(owner)
    {
        // The client calls this with the loop locked: on the loop thread for state changes, or
        // inside connect() on the main thread.
        client.onLinkChanged = [this](PulseClient::Link link) { linkChanged(link); };
    }

    // [locked]
    void linkChanged(PulseClient::Link link)
    {
        if (link == PulseClient::Link::Ready) {
            pa_context *context = client.context();
            // A new context has no subscription. It is made again on every Ready, or changes after
            // a reconnect would go unheard.
            pa_context_set_subscribe_callback(context, &Impl::serverEvent, this);
            PulseClient::forget(pa_context_subscribe(
                context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT),
                nullptr, nullptr));
            // An evaluation cut short by a lost connection would leave evaluating set. Without
            // this reset, every later evaluation would then only mark dirty.
            evaluating = false;
            evaluate();
        } else if (link == PulseClient::Link::Lost) {
            // Queued to the owner's thread, because this runs under the loop lock and
            // connectionLost takes that lock itself and disconnects the client.
            QMetaObject::invokeMethod(owner, [o = owner] { o->connectionLost(); }, Qt::QueuedConnection);
        }
    }

    static void serverEvent(pa_context *, pa_subscription_event_type_t type, std::uint32_t, void *self)
    {
        // The event type also carries new, change or remove bits. Only the facility is compared,
        // so all three kinds lead to a fresh evaluation.
        const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SOURCE || facility == PA_SUBSCRIPTION_EVENT_SOURCE_OUTPUT)
            static_cast<Impl *>(self)->evaluate();
    }

    // [locked] One evaluation at a time; changes during one ask for another right after it.
    void evaluate()
    {
        // A change that arrives mid-evaluation only marks dirty, and recordingInfo starts the next
        // evaluation once this one ends, so one answer never mixes two listings.
        if (evaluating) {
            dirty = true;
            return;
        }
        evaluating = true;
        dirty = false;
        // Both are rebuilt from nothing each time, so a source or stream that has gone since the
        // last evaluation leaves no trace.
        monitors.clear();
        inUse = false;
        pa_operation *operation = pa_context_get_source_info_list(client.context(), &Impl::sourceInfo, this);
        if (!operation)
            evaluating = false; // the connection is going; its loss is reported on its own
        PulseClient::forget(operation);
    }

    static void sourceInfo(pa_context *context, const pa_source_info *source, int eol, void *self)
    {
        auto *impl = static_cast<Impl *>(self);
        // Each source comes in its own call. A call with eol set (end of list or error) finishes
        // the list, and only then are the streams asked for, so monitors is complete before any
        // stream is judged.
        if (eol == 0 && source) {
            if (source->monitor_of_sink != PA_INVALID_INDEX)
                impl->monitors.insert(source->index);
            return;
        }
        pa_operation *operation = pa_context_get_source_output_info_list(context, &Impl::recordingInfo, self);
        // Clearing the flag lets the next Ready or recheck start over.
        if (!operation)
            impl->evaluating = false;
        PulseClient::forget(operation);
    }

    static void recordingInfo(pa_context *, const pa_source_output_info *recording, int eol, void *self)
    {
        auto *impl = static_cast<Impl *>(self);
        if (eol == 0 && recording) {
            // Once one stream counts, inUse stays true for the rest of the list.
            impl->inUse = impl->inUse || impl->counts(*recording);
            return;
        }
        // The answer is copied into the queued call by value, since a following evaluate() resets
        // inUse before the main thread runs it.
        impl->evaluating = false;
        QMetaObject::invokeMethod(
            impl->owner, [o = impl->owner, inUse = impl->inUse] { o->setRecording(inUse); }, Qt::QueuedConnection);
        // Changes seen during this evaluation are answered at once by another full pass.
        if (impl->dirty)
            impl->evaluate();
    }

    bool counts(const pa_source_output_info &recording) const
    {
        // A corked stream is paused. A stream on a monitor records what an output plays, not a
        // microphone.
        if (recording.corked || monitors.count(recording.source) != 0)
            return false;
        // Streams using the "peaks" resampler are level meters, so they are left out.
        if (recording.resample_method && std::strcmp(recording.resample_method, "peaks") == 0)
            return false;
        const char *pid = pa_proplist_gets(recording.proplist, PA_PROP_APPLICATION_PROCESS_ID);
        // Our pid in decimal, for example 4211 as "4211", is compared with the stream's. A stream
        // without a pid property counts.
        return !(pid && ownProcess == pid);
    }

    MicrophoneActivity *const owner;
    const QByteArray ownProcess = QByteArray::number(qint64(getpid()));
    // [locked] the evaluation under way
    bool evaluating = false;
    bool dirty = false;
    std::set<std::uint32_t> monitors;
    bool inUse = false;
    // Last, so that it goes first: its loop thread runs the callbacks above, and must have stopped before
    // what they write is destroyed.
    PulseClient client{"Zinnet microphone watch"};
};

MicrophoneActivity::MicrophoneActivity(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_impl(std::make_unique<Impl>(this))
{
}

MicrophoneActivity::~MicrophoneActivity()
{
    m_impl.reset(); // stops the loop thread before anything it reports to goes
}

void MicrophoneActivity::start()
{
    if (m_started)
        return;
    m_started = true;
    connectNow();
}

void MicrophoneActivity::recheck()
{
    // evaluate() touches state the loop thread writes, so the lock is needed. Without a ready link
    // there is nothing to ask, and the next Ready evaluates anyway.
    PulseClient::Locker lock(m_impl->client);
    if (m_impl->client.link() == PulseClient::Link::Ready)
        m_impl->evaluate();
}

void MicrophoneActivity::connectNow()
{
    PulseClient::Locker lock(m_impl->client);
    m_impl->client.connect();
}

void MicrophoneActivity::setRecording(bool recording)
{
    // Any answer shows the server is reachable, so the backoff restarts at kFirstRetryDelay and
    // the next loss is logged again.
    m_retryDelay = kFirstRetryDelay;
    m_failureLogged = false;
    if (recording == m_recording)
        return;
    m_recording = recording;
    Q_EMIT recordingChanged(recording);
}

void MicrophoneActivity::connectionLost()
{
    QString reason;
    {
        PulseClient::Locker lock(m_impl->client);
        if (m_impl->client.link() != PulseClient::Link::Lost)
            return; // already connecting again
        reason = m_impl->client.reason();
        m_impl->client.disconnect();
    }
    // Only the first loss in a run of failed attempts is logged, not each retry.
    if (!m_failureLogged) {
        qCWarning(lcMic).noquote() << QStringLiteral("Cannot follow the microphone: %1").arg(reason);
        m_failureLogged = true;
    }
    if (m_recording) {
        m_recording = false;
        Q_EMIT recordingChanged(false);
    }
    // The waits run 1, 2, 4, 8, 16 s, then stay at 30 s: after 16 the next is min(32, 30) = 30.
    m_scheduler.after(m_retryDelay, this, [this] { connectNow(); });
    m_retryDelay = std::min(m_retryDelay * 2, kMaxRetryDelay);
}
