// AudioOutput.cpp: one short-lived connection per question: the server's default sink, then its
// description, volume and mute state.
#include "platform/AudioOutput.h"

#include "platform/PulseClient.h"

#include <QElapsedTimer>

#include <pulse/pulseaudio.h>

namespace {

// The sink PulseAudio and PipeWire make when there is no output device, so that programs can play.
constexpr const char *kNoDeviceSink = "auto_null";

struct Reading
{
    QString defaultSink;
    std::optional<AudioOutput::Info> info;
};

void serverInfo(pa_context *, const pa_server_info *server, void *userdata)
{
    if (server && server->default_sink_name)
        static_cast<Reading *>(userdata)->defaultSink = QString::fromUtf8(server->default_sink_name);
}

void sinkInfo(pa_context *, const pa_sink_info *sink, int eol, void *userdata)
{
    if (eol != 0 || !sink)
        return;
    AudioOutput::Info info;
    info.name = QString::fromUtf8(sink->description && *sink->description ? sink->description : sink->name);
    if (info.name.isEmpty())
        info.name = QStringLiteral("Unknown output");
    if (pa_cvolume_valid(&sink->volume))
        info.volume = float(double(pa_cvolume_max(&sink->volume)) / PA_VOLUME_NORM);
    info.isMuted = sink->mute != 0;
    static_cast<Reading *>(userdata)->info = info;
}

} // namespace

namespace AudioOutput {

std::optional<Info> current()
{
    QElapsedTimer elapsed;
    elapsed.start();
    const auto remaining = [&elapsed] { return std::max(0.0, kTimeout - elapsed.elapsed() / 1000.0); };

    PulseClient client("Zinnet output check");
    PulseClient::Locker lock(client);
    if (!client.connectAndWait(kTimeout))
        return std::nullopt;
    Reading reading;
    if (!client.waitFor(pa_context_get_server_info(client.context(), &serverInfo, &reading), remaining()))
        return std::nullopt;
    if (reading.defaultSink.isEmpty() || reading.defaultSink == QLatin1StringView(kNoDeviceSink))
        return std::nullopt;
    const QByteArray sink = reading.defaultSink.toUtf8();
    // A default output whose details can't be read (it went away in between, the server was slow) is still
    // the output: unnamed, of unknown volume.
    const bool read = client.waitFor(
        pa_context_get_sink_info_by_name(client.context(), sink.constData(), &sinkInfo, &reading), remaining());
    if (!read || !reading.info)
        return Info {QStringLiteral("Unknown output"), std::nullopt, false};
    return reading.info;
}

} // namespace AudioOutput
