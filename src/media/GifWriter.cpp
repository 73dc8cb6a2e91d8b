// GifWriter.cpp: buffer source → split → palettegen (a palette per frame) and paletteuse (new palette per
// frame) → buffer sink → GIF encoder → GIF muxer with loop 0.
#include "media/GifWriter.h"

#include "media/FfmpegOwners.h"
#include "media/MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {

// avfilter_graph_free and avfilter_inout_free take the pointer's address, so each deleter passes
// its local copy.
struct FilterGraphDeleter
{
    void operator()(AVFilterGraph *graph) const { avfilter_graph_free(&graph); }
};
struct FilterInOutDeleter
{
    void operator()(AVFilterInOut *list) const { avfilter_inout_free(&list); }
};
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphDeleter>;
using FilterInOutPtr = std::unique_ptr<AVFilterInOut, FilterInOutDeleter>;

// This matches the source's time_base=1/100 and is the encoder's time base, so a frame's pts is
// its start in centiseconds all the way to the muxer.
constexpr AVRational kCentiseconds {1, 100};

Error graphError(int code)
{
    return Error {QStringLiteral("Can't make the GIF's colours: %1").arg(Ffmpeg::errorText(code))};
}

} // namespace

// input carries each picture into the graph, and output receives each paletted frame out of it;
// both are reused from frame to frame, as is packet. lastStart stays -1 until a frame is added,
// and if none is, finish sets no final delay.
struct GifWriter::Private
{
    QString path;
    QSize size;
    FilterGraphPtr graph;
    AVFilterContext *source = nullptr; // owned by the graph
    AVFilterContext *sink = nullptr;
    AvCodecPtr encoder;
    std::unique_ptr<MovieWriter> writer;
    int stream = -1;
    AvFramePtr input {av_frame_alloc()};
    AvFramePtr output {av_frame_alloc()};
    AvPacketPtr packet {av_packet_alloc()};
    long long lastStart = -1;

    Expected<void> writePacket(AVPacket *p) { return writer->write(p, stream); }

    // Encodes every frame the graph has ready.
    Expected<void> drainGraph()
    {
        // EAGAIN (the graph needs more input) and EOF (the graph has ended) both mean nothing more
        // is ready, and both count as success.
        for (;;) {
            const int got = av_buffersink_get_frame(sink, output.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return {};
            if (got < 0)
                return graphError(got);
            output->pict_type = AV_PICTURE_TYPE_NONE;
            const Expected<void> encoded = Ffmpeg::encode(encoder.get(), output.get(), packet.get(),
                [this](AVPacket *p) { return writePacket(p); }, QStringLiteral("Can't encode the GIF"));
            // Unref'd before the result is checked, so output is empty for the next get_frame even
            // after a failure.
            av_frame_unref(output.get());
            if (!encoded)
                return encoded;
        }
    }
};

GifWriter::GifWriter(std::unique_ptr<Private> d)
    : d(std::move(d))
{
}

GifWriter::~GifWriter()
{
    // The GIF muxer holds each frame's packet until the next one gives its delay, and frees the last one
    // only in its trailer: a GIF given up half-way (a cancel, a failed write) is ended with the trailer, or
    // that packet and its data stay allocated. Whoever gave it up removes the file.
    if (d->writer)
        d->writer->finish();
}

Expected<std::unique_ptr<GifWriter>> GifWriter::open(const QString &path, QSize size)
{
    auto d = std::make_unique<Private>();
    d->path = path;
    d->size = size;
    if (!d->input || !d->output || !d->packet || size.isEmpty())
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};

    d->graph.reset(avfilter_graph_alloc());
    if (!d->graph)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    // The graph gets one thread, so the filters start no worker threads of their own.
    d->graph->nb_threads = 1;
    // For 320x240 this gives video_size=320x240, BGRA's enum value as pix_fmt, and the centisecond
    // time base that the pts values of add() use.
    const QByteArray sourceArguments = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/100:pixel_aspect=1/1")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(int(AV_PIX_FMT_BGRA))
                                           .toLatin1();
    int made = avfilter_graph_create_filter(
        &d->source, avfilter_get_by_name("buffer"), "in", sourceArguments.constData(), nullptr, d->graph.get());
    if (made < 0)
        return graphError(made);
    made = avfilter_graph_create_filter(
        &d->sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, d->graph.get());
    if (made < 0)
        return graphError(made);
    // The sink accepts only PAL8, the format the GIF encoder is opened with, so the graph must
    // convert to it.
    const enum AVPixelFormat paletted[] = {AV_PIX_FMT_PAL8, AV_PIX_FMT_NONE};
    made = av_opt_set_int_list(d->sink, "pix_fmts", paletted, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN);
    if (made < 0)
        return graphError(made);
    // outputs holds the source's pad, which feeds the description's unlinked input, and inputs
    // holds the sink's pad, fed by its unlinked output. The parse takes both lists and hands back
    // what it left unlinked, which the owners then free whether or not the parse succeeded.
    FilterInOutPtr outputs(avfilter_inout_alloc());
    FilterInOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    outputs->name = av_strdup("in");
    outputs->filter_ctx = d->source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = d->sink;
    AVFilterInOut *openInputs = inputs.release();
    AVFilterInOut *openOutputs = outputs.release();
    // split sends each frame twice. palettegen with stats_mode=single builds a palette from that
    // frame alone, and paletteuse with new=1 maps the other copy to it.
    made = avfilter_graph_parse_ptr(d->graph.get(),
        "split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1", &openInputs, &openOutputs, nullptr);
    inputs.reset(openInputs);
    outputs.reset(openOutputs);
    if (made < 0)
        return graphError(made);
    // This checks every link and settles the formats between the filters; it fails when the
    // description can't join the source to the sink.
    made = avfilter_graph_config(d->graph.get(), nullptr);
    if (made < 0)
        return graphError(made);

    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (!codec)
        return Error {QStringLiteral("This system's FFmpeg has no GIF encoder.")};
    d->encoder.reset(avcodec_alloc_context3(codec));
    if (!d->encoder)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    // PAL8 and centiseconds, matching what the sink hands out.
    d->encoder->width = size.width();
    d->encoder->height = size.height();
    d->encoder->pix_fmt = AV_PIX_FMT_PAL8;
    d->encoder->time_base = kCentiseconds;
    const int opened = avcodec_open2(d->encoder.get(), codec, nullptr);
    if (opened < 0)
        return Error {QStringLiteral("Can't start the GIF encoder: %1").arg(Ffmpeg::errorText(opened))};

    MovieWriter::Settings settings;
    settings.path = path;
    settings.format = "gif";
    settings.muxerOptions = {{"loop", "0"}};
    Expected<std::unique_ptr<MovieWriter>> writer = MovieWriter::open(settings);
    if (!writer)
        return writer.error();
    d->writer = std::move(*writer);
    Expected<int> stream = d->writer->addStream(d->encoder.get());
    if (!stream)
        return stream.error();
    d->stream = *stream;
    if (Expected<void> started = d->writer->writeHeader(); !started)
        return started.error();
    return std::unique_ptr<GifWriter>(new GifWriter(std::move(d)));
}

Expected<void> GifWriter::add(const QImage &picture, long long centiseconds)
{
    // The picture is stretched to the GIF's size, ignoring its aspect, and made RGB32, whose bytes
    // are the BGRA the source expects.
    QImage image = picture.size() == d->size
        ? picture
        : picture.scaled(d->size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    AVFrame *frame = d->input.get();
    frame->width = d->size.width();
    frame->height = d->size.height();
    frame->format = AV_PIX_FMT_BGRA;
    // Each picture gets new buffers, because the previous call gave its buffers to the graph and
    // unref'd the frame.
    int made = av_frame_get_buffer(frame, 0);
    if (made < 0)
        return graphError(made);
    // The rows are copied one by one because the image's stride and the frame's padded linesize
    // can differ.
    for (int row = 0; row < frame->height; ++row)
        memcpy(frame->data[0] + std::ptrdiff_t(row) * frame->linesize[0], image.constScanLine(row),
            std::size_t(frame->width) * 4);
    // Frames starting at 0, 10 and 25 get delays of 10 and 15 centiseconds; the muxer takes each
    // delay from the next frame's start.
    frame->pts = centiseconds;
    d->lastStart = centiseconds;
    made = av_buffersrc_add_frame(d->source, frame); // takes the frame's buffers
    // This leaves input empty for the next add, also when the graph refused the frame.
    av_frame_unref(frame);
    if (made < 0)
        return graphError(made);
    return d->drainGraph();
}

Expected<void> GifWriter::finish(long long endCentiseconds)
{
    // A null frame ends the source's stream, so the palette filters pass on what they still hold.
    const int ended = av_buffersrc_add_frame(d->source, nullptr);
    if (ended < 0)
        return graphError(ended);
    if (Expected<void> drained = d->drainGraph(); !drained)
        return drained;
    // A null frame drains the encoder itself once the graph's last frames are in.
    if (Expected<void> flushed = Ffmpeg::encode(d->encoder.get(), nullptr, d->packet.get(),
            [this](AVPacket *p) { return d->writePacket(p); }, QStringLiteral("Can't encode the GIF"));
        !flushed)
        return flushed;
    // The muxer takes each frame's delay from the next frame's start; the last one's is given here.
    if (d->lastStart >= 0)
        d->writer->setMuxerOption("final_delay", QByteArray::number(std::max(1LL, endCentiseconds - d->lastStart)));
    // The final delay must be set before the trailer, which writes the last frame. A last start of
    // 250 and an end of 300 give 50; an end that is not past the last start still gives 1.
    return d->writer->finish();
}
