// MovieRemux.cpp: a demuxer's packets handed to a muxer with the streams' parameters copied.
#include "media/MovieRemux.h"

#include "media/FfmpegOwners.h"
#include "media/MovieWriter.h"

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace MovieRemux {

// Opens the source and a fast-start writer, gives each kept input stream a writer stream, writes
// the header, then copies packets in read order and finishes the writer; on cancellation it
// returns success without calling finish().
Expected<void> remux(const QString &source, const QString &destination, const QByteArray &muxer,
    const std::atomic<bool> &cancelled, std::atomic<double> &progress)
{
    const AvInputPtr input = Ffmpeg::openMovie(source);
    if (!input)
        return Error {QStringLiteral("The recording can't be read as a movie.")};
    MovieWriter::Settings settings;
    settings.path = destination;
    settings.format = muxer;
    settings.fastStart = true;
    Expected<std::unique_ptr<MovieWriter>> writer = MovieWriter::open(settings);
    if (!writer)
        return writer.error();

    // Video and audio streams go across; anything else (time codes, cover pictures) stays behind.
    std::vector<int> outputOf(input->nb_streams, -1);
    // outputOf maps an input stream's index to its writer index, or -1 for a stream left behind.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream *stream = input->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        if ((type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        Expected<int> added = (*writer)->addCopiedStream(stream);
        if (!added)
            return added.error();
        outputOf[i] = *added;
    }
    // Also true for a source with no streams at all, since all_of over an empty range holds.
    if (std::all_of(outputOf.begin(), outputOf.end(), [](int index) { return index < 0; }))
        return Error {QStringLiteral("The recording has no video or sound to save.")};
    if (Expected<void> started = (*writer)->writeHeader(); !started)
        return started;

    // The container's duration is in AV_TIME_BASE units; when it is unknown, progress is not
    // reported at all.
    const double duration = input->duration > 0 ? double(input->duration) / AV_TIME_BASE : 0;
    const AvPacketPtr packet(av_packet_alloc());
    if (!packet)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    for (;;) {
        if (cancelled.load())
            return {};
        const int read = av_read_frame(input.get(), packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            return Error {QStringLiteral("Can't read the recording: %1").arg(Ffmpeg::errorText(read))};
        const int output = outputOf.at(std::size_t(packet->stream_index));
        // The packet is unreferenced before being skipped so that the next av_read_frame() can
        // refill it.
        if (output < 0) {
            av_packet_unref(packet.get());
            continue;
        }
        const AVStream *stream = input->streams[packet->stream_index];
        // The decode stamp is preferred because it rises in file order, while presentation stamps
        // of reordered frames can jump back.
        const int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (duration > 0 && stamp != AV_NOPTS_VALUE) {
            const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
            // Example: stamp 45000 in a 1/90000 time base with start 0 is 0.5 s, which over a 2 s
            // movie gives 0.25; the result is capped at 0.99 and never lowered, so interleaved
            // streams can't make it step back.
            const double done = double(stamp - start) * av_q2d(stream->time_base) / duration;
            progress.store(std::max(progress.load(), std::clamp(done, 0.0, 0.99)));
        }
        if (Expected<void> written = (*writer)->write(packet.get(), output); !written)
            return written;
        av_packet_unref(packet.get());
    }
    return (*writer)->finish();
}

} // namespace MovieRemux
