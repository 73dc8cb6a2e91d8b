// MovieWriter.cpp: an output format context, its file and its streams.
#include "media/MovieWriter.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

// Pairs the muxer's stream with the time base its packets arrive in, which is kept apart because
// avformat_write_header() may change the stream's own time base.
struct MovieWriter::Stream
{
    AVStream *stream = nullptr;
    AVRational encoderTimeBase {1, 1};
};

// Allocates the output context by muxer name, applies fragment, fast-start and extra options in
// that order, then creates or truncates the file.
Expected<std::unique_ptr<MovieWriter>> MovieWriter::open(const Settings &settings)
{
    std::unique_ptr<MovieWriter> writer(new MovieWriter);
    writer->m_path = settings.path;
    // "file:" keeps a name that looks like another protocol a plain file name.
    const QByteArray url = "file:" + QFile::encodeName(settings.path);
    AVFormatContext *context = nullptr;
    // The file's name stays with the context: "+faststart" opens the file again by it to move the index.
    const int made = avformat_alloc_output_context2(&context, nullptr, settings.format.constData(), url.constData());
    // The context is owned before any check, so the writer's destructor frees it on every failure
    // path.
    writer->m_context.reset(context);
    if (made < 0 || !context)
        return Error {QStringLiteral("Can't write a %1 movie: %2")
                          .arg(QString::fromLatin1(settings.format), Ffmpeg::errorText(made))};
    if (settings.fragmented) {
        // Replaces the muxer's flags with frag_keyframe; frag_duration is 1000000 µs, so fragments
        // are cut at least every second.
        av_opt_set(writer->m_context->priv_data, "movflags", "frag_keyframe", 0);
        av_opt_set_int(writer->m_context->priv_data, "frag_duration", 1000000, 0); // µs
        // Each finished fragment goes to the file at once, not when the output buffer happens to fill.
        writer->m_context->flush_packets = 1;
    }
    if (settings.fastStart)
        av_opt_set(writer->m_context->priv_data, "movflags", "+faststart", 0);
    for (const auto &[name, value] : settings.muxerOptions)
        av_opt_set(writer->m_context->priv_data, name.constData(), value.constData(), 0);
    const int opened = avio_open(&writer->m_context->pb, url.constData(), AVIO_FLAG_WRITE);
    if (opened < 0)
        return Error {QStringLiteral("Can't write the movie “%1”: %2").arg(settings.path, Ffmpeg::errorText(opened))};
    return writer;
}

MovieWriter::~MovieWriter() = default;

bool MovieWriter::wantsGlobalHeader() const
{
    // Tests the chosen output format's flag; callers read it before opening their encoders.
    return m_context->oformat->flags & AVFMT_GLOBALHEADER;
}

Expected<int> MovieWriter::addStream(const AVCodecContext *encoder)
{
    auto stream = std::make_unique<Stream>();
    stream->stream = avformat_new_stream(m_context.get(), nullptr);
    if (!stream->stream)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    const int copied = avcodec_parameters_from_context(stream->stream->codecpar, encoder);
    if (copied < 0)
        return Error {Ffmpeg::errorText(copied)};
    // Only a request: the muxer may pick another time base when the header is written, which
    // write() then rescales into.
    stream->stream->time_base = encoder->time_base;
    stream->encoderTimeBase = encoder->time_base;
    m_streams.push_back(std::move(stream));
    return int(m_streams.size() - 1);
}

Expected<int> MovieWriter::addCopiedStream(const AVStream *source)
{
    auto stream = std::make_unique<Stream>();
    stream->stream = avformat_new_stream(m_context.get(), nullptr);
    if (!stream->stream)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    // The whole parameter set is copied, so the stream keeps the source's codec, size and
    // extradata.
    const int copied = avcodec_parameters_copy(stream->stream->codecpar, source->codecpar);
    if (copied < 0)
        return Error {Ffmpeg::errorText(copied)};
    stream->stream->codecpar->codec_tag = 0; // the muxer picks the tag its container uses
    stream->stream->time_base = source->time_base;
    stream->encoderTimeBase = source->time_base;
    m_streams.push_back(std::move(stream));
    return int(m_streams.size() - 1);
}

void MovieWriter::setMuxerOption(const QByteArray &name, const QByteArray &value)
{
    // After finish() the context is gone, so options set then are ignored.
    if (m_context)
        av_opt_set(m_context->priv_data, name.constData(), value.constData(), 0);
}

Expected<void> MovieWriter::writeHeader()
{
    const int written = avformat_write_header(m_context.get(), nullptr);
    if (written < 0)
        return Error {QStringLiteral("Can't start the movie: %1").arg(Ffmpeg::errorText(written))};
    m_headerWritten = true;
    return {};
}

Expected<void> MovieWriter::write(AVPacket *packet, int stream)
{
    // An index that addStream() or addCopiedStream() never returned throws std::out_of_range.
    const Stream &s = *m_streams.at(std::size_t(stream));
    packet->stream_index = s.stream->index;
    // Example: a frame at pts 3 in an encoder base of 1/30 becomes pts 1536 in a stream base of
    // 1/15360.
    av_packet_rescale_ts(packet, s.encoderTimeBase, s.stream->time_base);
    const int written = av_interleaved_write_frame(m_context.get(), packet);
    if (written < 0)
        return Error {QStringLiteral("Can't write the movie: %1").arg(Ffmpeg::errorText(written))};
    return {};
}

Expected<void> MovieWriter::finish()
{
    // Does nothing before the header or a second time, so error paths can call it freely.
    if (!m_headerWritten || m_finished)
        return {};
    m_finished = true;
    int result = av_write_trailer(m_context.get());
    const int closed = avio_closep(&m_context->pb);
    // The trailer's error comes first; a close error is reported only when the trailer succeeded.
    if (result >= 0)
        result = closed;
    // Frees the context, so the destructor has nothing left to close.
    m_context.reset();
    if (result < 0)
        return Error {QStringLiteral("Can't finish the movie: %1").arg(Ffmpeg::errorText(result))};
    return {};
}
