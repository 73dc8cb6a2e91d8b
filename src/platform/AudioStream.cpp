// AudioStream.cpp: the playback stream on a PulseClient. libpulse calls back on the client's loop
// thread with the loop locked; those callbacks only render, count, or record an event for the main
// thread, which owns the stream's life (opening, corking, dropping) and tells the owner.
#include "platform/AudioStream.h"

#include "base/Log.h"
#include "platform/PulseClient.h"

#include <QElapsedTimer>
#include <QMetaObject>

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace {

// A 10 ms buffer refilled in 2.5 ms steps keeps a click within about 10 ms of the call that plays it
// without the server running dry on a busy desktop.
constexpr double kTargetSeconds = 0.010;
constexpr double kRequestSeconds = 0.0025;
constexpr std::size_t kFrameBytes = sizeof(float) * AudioStream::kChannels;

std::uint32_t bytesFor(double seconds)
{
    return std::uint32_t(seconds * AudioStream::kSampleRate) * std::uint32_t(kFrameBytes);
}

QString libraryReason(int error)
{
    return QString::fromUtf8(pa_strerror(error));
}

} // namespace

struct AudioStream::Impl {
    enum Event : unsigned { Moved = 1, DefaultSinkChanged = 2, StreamLost = 4, ConnectionLost = 8 };

    Impl(AudioStream *owner, Render render)
        : owner(owner)
        , render(std::move(render))
    {
        client.onLinkChanged = [this](PulseClient::Link link) { linkChanged(link); };
    }

    // [loop thread] Records events; the first of a burst wakes the main thread.
    void post(unsigned bits)
    {
        if (events.fetch_or(bits) == 0)
            QMetaObject::invokeMethod(owner, [o = owner] { o->handleEvents(); }, Qt::QueuedConnection);
    }

    // [loop thread, or main thread locked]
    void linkChanged(PulseClient::Link link)
    {
        if (link == PulseClient::Link::Ready) {
            wasReady = true;
            pa_context *context = client.context();
            pa_context_set_subscribe_callback(context, &Impl::serverEvent, this);
            PulseClient::forget(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr));
            PulseClient::forget(pa_context_get_server_info(context, &Impl::serverInfo, this));
        } else if (link == PulseClient::Link::Lost) {
            if (wasReady) {
                lostReason = client.reason();
                post(ConnectionLost);
            }
            wasReady = false;
        }
    }

    static void serverEvent(pa_context *context, pa_subscription_event_type_t type, std::uint32_t, void *self)
    {
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER)
            PulseClient::forget(pa_context_get_server_info(context, &Impl::serverInfo, self));
    }

    static void serverInfo(pa_context *, const pa_server_info *info, void *self)
    {
        auto *impl = static_cast<Impl *>(self);
        if (!info)
            return;
        const QString name = QString::fromUtf8(info->default_sink_name ? info->default_sink_name : "");
        if (name == impl->defaultSink)
            return;
        impl->previousDefaultSink = impl->defaultSink;
        impl->defaultSink = name;
        if (!impl->previousDefaultSink.isEmpty())
            impl->post(DefaultSinkChanged);
    }

    static void streamState(pa_stream *stream, void *self)
    {
        auto *impl = static_cast<Impl *>(self);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY) {
            impl->streamWasReady = true;
        } else if (!PA_STREAM_IS_GOOD(state) && impl->streamWasReady) {
            // Only a stream that played can be lost; a failed opening is start()'s to report.
            impl->streamWasReady = false;
            impl->lostReason = libraryReason(pa_context_errno(pa_stream_get_context(stream)));
            impl->post(StreamLost);
        }
        impl->client.signal();
    }

    static void streamMoved(pa_stream *, void *self) { static_cast<Impl *>(self)->post(Moved); }

    static void streamUnderflow(pa_stream *, void *self)
    {
        static_cast<Impl *>(self)->underruns.fetch_add(1, std::memory_order_relaxed);
    }

    // [render] The server wants `bytes` more; render them straight into its buffer, block by block.
    static void streamWrite(pa_stream *stream, std::size_t bytes, void *self)
    {
        auto *impl = static_cast<Impl *>(self);
        while (bytes >= kFrameBytes) {
            void *data = nullptr;
            std::size_t size = std::min(bytes, AudioStream::kMaxFrames * kFrameBytes);
            if (pa_stream_begin_write(stream, &data, &size) < 0 || !data)
                return;
            size = std::min({size, bytes, AudioStream::kMaxFrames * kFrameBytes});
            size -= size % kFrameBytes;
            if (size == 0) {
                pa_stream_cancel_write(stream);
                return;
            }
            impl->render(static_cast<float *>(data), size / kFrameBytes);
            if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return;
            bytes -= size;
        }
    }

    // [main, locked]
    Expected<void> openStream(double seconds)
    {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, std::uint32_t(kSampleRate), std::uint8_t(kChannels)};
        pa_channel_map channels;
        pa_channel_map_init_stereo(&channels);
        pa_context *context = client.context();
        streamWasReady = false;
        stream.reset(pa_stream_new(context, "Click sounds", &format, &channels));
        if (!stream)
            return Error{libraryReason(pa_context_errno(context))};
        pa_stream_set_state_callback(stream.get(), &Impl::streamState, this);
        pa_stream_set_write_callback(stream.get(), &Impl::streamWrite, this);
        pa_stream_set_moved_callback(stream.get(), &Impl::streamMoved, this);
        pa_stream_set_underflow_callback(stream.get(), &Impl::streamUnderflow, this);

        pa_buffer_attr attr;
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = bytesFor(kTargetSeconds);
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = bytesFor(kRequestSeconds);
        attr.fragsize = std::uint32_t(-1);
        if (pa_stream_connect_playback(stream.get(), nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
            const QString reason = libraryReason(pa_context_errno(context));
            stream.reset();
            return Error{reason};
        }
        pa_stream *s = stream.get();
        const bool settled = client.waitUntil([s] { return pa_stream_get_state(s) != PA_STREAM_CREATING; }, seconds);
        if (pa_stream_get_state(s) == PA_STREAM_READY) {
            // The failure of an earlier stream may still be on its way to the main thread.
            events.fetch_and(~unsigned(StreamLost));
            sink = QString::fromUtf8(pa_stream_get_device_name(s));
            paused = false;
            return {};
        }
        const QString reason = settled ? libraryReason(pa_context_errno(context)) : libraryReason(PA_ERR_TIMEOUT);
        stream.reset();
        if (!settled)
            client.disconnect(); // a server that does not answer is not worth keeping
        return Error{reason};
    }

    AudioStream *const owner;
    const Render render;
    PulseClient client{"Zinnet"};
    PulseStreamPtr stream; // [main, locked]
    bool paused = false; // [main]
    QString sink; // [main] the sink the stream plays on, as last reported
    bool wasReady = false; // [locked] the connection was ready: losing it is news
    bool streamWasReady = false; // [locked] the stream played: losing it is news
    QString defaultSink; // [locked] the server's default sink, as last heard
    QString previousDefaultSink; // [locked] the one before it
    QString lostReason; // [locked]
    std::atomic<unsigned> events{0};
    std::atomic<unsigned> underruns{0};
};

AudioStream::AudioStream(Render render, QObject *parent)
    : QObject(parent)
    , m_impl(std::make_unique<Impl>(this, std::move(render)))
{
}

AudioStream::~AudioStream()
{
    stop();
}

bool AudioStream::isRunning() const
{
    return m_impl->stream && !m_impl->paused;
}

bool AudioStream::isPaused() const
{
    return m_impl->stream && m_impl->paused;
}

QString AudioStream::sinkName() const
{
    return m_impl->stream ? m_impl->sink : QString();
}

std::optional<AudioStream::Buffering> AudioStream::buffering() const
{
    PulseClient::Locker lock(m_impl->client);
    if (!m_impl->stream)
        return std::nullopt;
    const pa_buffer_attr *attr = pa_stream_get_buffer_attr(m_impl->stream.get());
    if (!attr)
        return std::nullopt;
    return Buffering{attr->tlength / kFrameBytes, attr->minreq / kFrameBytes, attr->prebuf / kFrameBytes,
        attr->maxlength / kFrameBytes};
}

unsigned AudioStream::underruns() const
{
    return m_impl->underruns.load(std::memory_order_relaxed);
}

Expected<void> AudioStream::start()
{
    Impl &d = *m_impl;
    PulseClient::Locker lock(d.client);
    if (d.stream && pa_stream_get_state(d.stream.get()) == PA_STREAM_READY) {
        if (d.paused) {
            PulseClient::forget(pa_stream_cork(d.stream.get(), 0, nullptr, nullptr));
            d.paused = false;
        }
        return {};
    }
    d.stream.reset();

    QElapsedTimer elapsed;
    elapsed.start();
    if (d.client.link() != PulseClient::Link::Ready) {
        d.wasReady = false;
        d.defaultSink.clear(); // a new server (or the same one restarted) may have another default
        d.previousDefaultSink.clear();
        if (!d.client.connectAndWait(kStartTimeout))
            return Error{d.client.reason()};
        // A loss reported by the connection we just replaced is old news.
        d.events.fetch_and(~unsigned(Impl::ConnectionLost));
    }
    return d.openStream(std::max(0.05, kStartTimeout - elapsed.elapsed() / 1000.0));
}

void AudioStream::pause()
{
    Impl &d = *m_impl;
    PulseClient::Locker lock(d.client);
    if (!d.stream || d.paused)
        return;
    PulseClient::forget(pa_stream_cork(d.stream.get(), 1, nullptr, nullptr));
    d.paused = true;
}

void AudioStream::stop()
{
    Impl &d = *m_impl;
    PulseClient::Locker lock(d.client);
    d.stream.reset();
    d.paused = false;
    d.wasReady = false;
    d.client.disconnect();
}

void AudioStream::handleEvents()
{
    Impl &d = *m_impl;
    const unsigned events = d.events.exchange(0);
    bool changed = false;
    {
        PulseClient::Locker lock(d.client);
        if (events & (Impl::ConnectionLost | Impl::StreamLost)) {
            const bool connectionLost = (events & Impl::ConnectionLost) && d.client.link() == PulseClient::Link::Lost;
            const bool streamLost = d.stream && !PA_STREAM_IS_GOOD(pa_stream_get_state(d.stream.get()));
            if (connectionLost || streamLost) {
                qCWarning(lcSound).noquote()
                    << (connectionLost ? QStringLiteral("Lost the connection to the sound server: %1")
                                       : QStringLiteral("The sound output stream ended: %1"))
                           .arg(d.lostReason);
                d.stream.reset();
                d.paused = false;
                if (connectionLost)
                    d.client.disconnect();
            }
            changed = true;
        }
        if (d.stream && (events & Impl::Moved)) {
            const QString sink = QString::fromUtf8(pa_stream_get_device_name(d.stream.get()));
            changed = changed || sink != d.sink;
            d.sink = sink;
        }
        // A stream that followed the default sink follows it to the new one (servers that move such
        // streams themselves have done so already, and then the sinks match).
        if (d.stream && (events & Impl::DefaultSinkChanged) && d.sink == d.previousDefaultSink
            && d.sink != d.defaultSink) {
            d.stream.reset();
            d.paused = false;
            changed = true;
        }
    }
    if (changed)
        Q_EMIT configurationChanged();
}
