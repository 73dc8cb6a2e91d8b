// AudioRecorder.cpp: finding the sources, connecting the record streams and timing their blocks.
#include "media/AudioRecorder.h"

#include "base/Clock.h"
#include "base/Log.h"
#include "platform/PulseClient.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <vector>

namespace {

// Seconds allowed for each wait on the sound server: connecting, each info query and each stream
// leaving its creating state.
constexpr double kTimeout = 2.0;
// Blocks of 10 ms: the writer waits for a source to cover a span, so small blocks keep the sound close.
constexpr std::uint32_t kFragmentBytes = 480 * TimedAudioBuffer::kChannels * sizeof(float);

// Filled by the callbacks below through their userdata. A query that times out or finds nothing
// leaves its fields empty or false, and open() reads that as the thing being absent.
struct SourceDetails
{
    bool found = false;
    bool isMonitor = false;
    QString monitorOfDefault;
    QString defaultSink;
};

// A null reply or a server with no default sink leaves defaultSink empty, so no sink is then
// queried.
void serverInfo(pa_context *, const pa_server_info *info, void *userdata)
{
    if (info && info->default_sink_name)
        static_cast<SourceDetails *>(userdata)->defaultSink = QString::fromUtf8(info->default_sink_name);
}

// Only a real entry (eol 0) carries a sink; the end-of-list call is ignored.
void sinkInfo(pa_context *, const pa_sink_info *sink, int eol, void *userdata)
{
    if (eol == 0 && sink && sink->monitor_source_name)
        static_cast<SourceDetails *>(userdata)->monitorOfDefault = QString::fromUtf8(sink->monitor_source_name);
}

void sourceInfo(pa_context *, const pa_source_info *source, int eol, void *userdata)
{
    // An unknown source name yields only the end-of-list or error call, so found stays false.
    if (eol != 0 || !source)
        return;
    auto *details = static_cast<SourceDetails *>(userdata);
    details->found = true;
    // A capture device has no sink and so PA_INVALID_INDEX; any other index marks the monitor of
    // an output.
    details->isMonitor = source->monitor_of_sink != PA_INVALID_INDEX;
}

} // namespace

// Connected under the client's lock; its read and state callbacks run on the loop thread and write
// m_buffer and m_lost.
class RecordStream final : public AudioRecorder::Source
{
public:
    RecordStream(QString label, QString sourceName)
        : m_label(std::move(label))
        , m_source(std::move(sourceName))
    {
    }

    TimedAudioBuffer &buffer() override { return m_buffer; }
    bool lost() const override { return m_lost.load(); }

    // [locked] Connects the stream and waits until it records.
    Expected<void> connect(const PulseClient &client, bool follow)
    {
        // readable() divides byte counts by sizeof(float) × kChannels, so this format must match
        // the buffer's.
        const pa_sample_spec format {PA_SAMPLE_FLOAT32LE, TimedAudioBuffer::kSampleRate, TimedAudioBuffer::kChannels};
        m_stream.reset(pa_stream_new(client.context(), m_label.toUtf8().constData(), &format, nullptr));
        if (!m_stream)
            return failure(client);
        // Set before the callbacks are installed, because stateChanged signals through it.
        m_client = &client;
        pa_stream_set_read_callback(m_stream.get(), &RecordStream::readable, this);
        pa_stream_set_state_callback(m_stream.get(), &RecordStream::stateChanged, this);
        pa_buffer_attr attr {};
        // -1 leaves the maximum buffer length to the server.
        attr.maxlength = std::uint32_t(-1);
        attr.fragsize = kFragmentBytes;
        // The timing flags keep pa_stream_get_latency answering from interpolated data, which
        // readable() asks for on every block.
        auto flags
            = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
        // A microphone that goes away is lost rather than swapped for another one.
        if (!follow)
            flags = pa_stream_flags_t(flags | PA_STREAM_DONT_MOVE);
        if (pa_stream_connect_record(m_stream.get(), m_source.toUtf8().constData(), &attr, flags) < 0)
            return failure(client);
        pa_stream *stream = m_stream.get();
        // stateChanged calls signal() on every change; a wait that runs out leaves the stream in
        // its creating state, which the check below treats as a failure.
        client.waitUntil([stream] { return pa_stream_get_state(stream) != PA_STREAM_CREATING; }, kTimeout);
        if (pa_stream_get_state(stream) != PA_STREAM_READY)
            return failure(client);
        return {};
    }

    // [locked]
    void close() { m_stream.reset(); }

    // [loop thread]
    void markLost(const QString &reason)
    {
        // exchange lets only the first report warn, whether it comes from the stream's state or
        // from the client losing its link.
        if (!m_lost.exchange(true))
            qCWarning(lcScreenRecording).noquote()
                << QStringLiteral("Recording sound from %1 stopped: %2").arg(m_source, reason);
    }

private:
    // The context's error is read before the stream is released, so the message gives the reason
    // for this failure.
    Expected<void> failure(const PulseClient &client)
    {
        const QString reason = QString::fromUtf8(pa_strerror(pa_context_errno(client.context())));
        m_stream.reset();
        return Error {QStringLiteral("Can't record %1 (%2): %3").arg(m_label, m_source, reason)};
    }

    static void stateChanged(pa_stream *stream, void *self)
    {
        auto *me = static_cast<RecordStream *>(self);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
            me->markLost(QString::fromUtf8(pa_strerror(pa_context_errno(pa_stream_get_context(stream)))));
        me->m_client->signal();
    }

    static void readable(pa_stream *stream, std::size_t, void *self)
    {
        auto *me = static_cast<RecordStream *>(self);
        // Drains every fragment available, as one callback may cover several.
        while (pa_stream_readable_size(stream) > 0) {
            const void *data = nullptr;
            std::size_t bytes = 0;
            // On an error or an empty read nothing was peeked, so nothing is dropped.
            if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
                return;
            // The latency counts from the capture of the first sample not yet dropped, this block's first.
            double time = SystemClock().now();
            pa_usec_t latency = 0;
            int negative = 0;
            if (pa_stream_get_latency(stream, &latency, &negative) == 0)
                time += (negative ? 1.0 : -1.0) * double(latency) * 1e-6;
            const std::size_t frames = bytes / (sizeof(float) * TimedAudioBuffer::kChannels);
            // A null pointer with a nonzero size marks a hole in the stream.
            if (data) {
                me->m_buffer.append(static_cast<const float *>(data), frames, time);
            } else {
                // A hole in the stream: silence of its length.
                me->m_silence.assign(frames * TimedAudioBuffer::kChannels, 0.0f);
                me->m_buffer.append(me->m_silence.data(), frames, time);
            }
            // Each peek, of data or of a hole, needs its drop, or the next peek returns the same
            // fragment.
            pa_stream_drop(stream);
        }
    }

    const QString m_label;
    const QString m_source;
    // Not owned; the client must outlive the stream.
    const PulseClient *m_client = nullptr;
    PulseStreamPtr m_stream;
    TimedAudioBuffer m_buffer;
    std::vector<float> m_silence; // [loop thread]
    // Atomic because the loop thread sets it while the writer thread reads lost().
    std::atomic<bool> m_lost {false};
};

struct AudioRecorder::Impl
{
    // Declared before the streams, so it is destroyed after them, as their m_client pointers need.
    PulseClient client {"Zinnet recording"};
    std::unique_ptr<RecordStream> computerAudio;
    std::unique_ptr<RecordStream> microphone;
};

AudioRecorder::AudioRecorder()
    : d(std::make_unique<Impl>())
{
}

AudioRecorder::~AudioRecorder()
{
    // Held while the streams close, as close() is marked to require.
    PulseClient::Locker lock(d->client);
    if (d->computerAudio)
        d->computerAudio->close();
    if (d->microphone)
        d->microphone->close();
    // The callback holds a reference to this Impl; clearing it keeps a later link change from
    // reaching streams being destroyed.
    d->client.onLinkChanged = nullptr;
}

AudioRecorder::Source *AudioRecorder::computerAudio() const
{
    return d->computerAudio.get();
}

AudioRecorder::Source *AudioRecorder::microphone() const
{
    return d->microphone.get();
}

Expected<std::unique_ptr<AudioRecorder>> AudioRecorder::open(bool computerAudio, const QString &microphone)
{
    // Plain new, because the constructor is private.
    std::unique_ptr<AudioRecorder> recorder(new AudioRecorder);
    Impl &d = *recorder->d;
    PulseClient::Locker lock(d.client);
    d.client.onLinkChanged = [&d](PulseClient::Link link) {
        if (link != PulseClient::Link::Lost)
            return;
        // Either stream may still be null, whether not yet connected or not asked for.
        for (RecordStream *stream : {d.computerAudio.get(), d.microphone.get()})
            if (stream)
                stream->markLost(d.client.reason());
    };
    // A failure drops the recorder, and its destructor clears the callback set above.
    if (!d.client.connectAndWait(kTimeout))
        return Error {QStringLiteral("Can't reach the sound server: %1").arg(d.client.reason())};
    pa_context *context = d.client.context();

    if (computerAudio) {
        SourceDetails details;
        d.client.waitFor(pa_context_get_server_info(context, &serverInfo, &details), kTimeout);
        if (!details.defaultSink.isEmpty())
            d.client.waitFor(pa_context_get_sink_info_by_name(
                                 context, details.defaultSink.toUtf8().constData(), &sinkInfo, &details),
                kTimeout);
        // Reached also when the server reported no default sink or did not answer in time.
        if (details.monitorOfDefault.isEmpty())
            return Error {QStringLiteral("Can't record the computer audio: the sound server has no output.")};
        auto stream = std::make_unique<RecordStream>(QStringLiteral("computer audio"), details.monitorOfDefault);
        // With follow true the server may move this stream; the microphone's stream is pinned
        // instead.
        if (Expected<void> connected = stream->connect(d.client, true); !connected)
            return connected.error();
        d.computerAudio = std::move(stream);
    }
    if (!microphone.isEmpty()) {
        SourceDetails details;
        d.client.waitFor(
            pa_context_get_source_info_by_name(context, microphone.toUtf8().constData(), &sourceInfo, &details),
            kTimeout);
        if (!details.found)
            return Error {QStringLiteral("Can't record the microphone %1: it isn't connected.").arg(microphone)};
        // A monitor is refused as a microphone even though it could be recorded.
        if (details.isMonitor)
            return Error {
                QStringLiteral("Can't record %1 as a microphone: it is the sound of an output.").arg(microphone)};
        auto stream = std::make_unique<RecordStream>(QStringLiteral("microphone"), microphone);
        if (Expected<void> connected = stream->connect(d.client, false); !connected)
            return connected.error();
        d.microphone = std::move(stream);
    }
    // An earlier return drops the recorder, and its destructor closes any stream already
    // connected, such as the computer audio when the microphone fails.
    return recorder;
}
