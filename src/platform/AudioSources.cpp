// AudioSources.cpp: the server's source list through a short-lived connection.
#include "platform/AudioSources.h"

#include "platform/PulseClient.h"

#include <pulse/pulseaudio.h>

namespace {

// In seconds, bounding the connection and each of the two requests on its own rather than the
// whole call.
constexpr double kTimeout = 1.0;

struct Listing
{
    QString defaultSource;
    QList<AudioSource> sources;
};

void serverInfo(pa_context *, const pa_server_info *info, void *userdata)
{
    if (info && info->default_source_name)
        static_cast<Listing *>(userdata)->defaultSource = QString::fromUtf8(info->default_source_name);
}

void sourceInfo(pa_context *, const pa_source_info *source, int eol, void *userdata)
{
    // The list callback ends with a call whose eol is nonzero, and a source that monitors a sink
    // carries that sink's index, so only real inputs pass.
    if (eol != 0 || !source || source->monitor_of_sink != PA_INVALID_INDEX)
        return;
    const QString id = QString::fromUtf8(source->name);
    // A missing or empty description falls back to the source's name.
    const QString description = QString::fromUtf8(source->description ? source->description : "");
    static_cast<Listing *>(userdata)->sources.append({id, description.isEmpty() ? id : description});
}

} // namespace

namespace AudioSources {

Expected<QList<AudioSource>> inputs()
{
    PulseClient client("Zinnet sources");
    PulseClient::Locker lock(client);
    if (!client.connectAndWait(kTimeout))
        return Error {QStringLiteral("Can't reach the sound server: %1").arg(client.reason())};
    Listing listing;
    // A failed server-info request is not an error: the default stays empty and the list keeps the
    // server's order.
    client.waitFor(pa_context_get_server_info(client.context(), &serverInfo, &listing), kTimeout);
    if (!client.waitFor(pa_context_get_source_info_list(client.context(), &sourceInfo, &listing), kTimeout))
        return Error {QStringLiteral("Can't list the sound server's inputs: %1")
                          .arg(QString::fromUtf8(pa_strerror(pa_context_errno(client.context()))))};
    // The default source moves to the front and the rest keep their order: with sources a, b, c
    // and default b the menu reads b, a, c.
    std::stable_partition(listing.sources.begin(), listing.sources.end(),
        [&listing](const AudioSource &source) { return source.id == listing.defaultSource; });
    return listing.sources;
}

} // namespace AudioSources
