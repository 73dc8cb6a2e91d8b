// FfmpegOwners.cpp: the deleters, error texts and the encode loop.
#include "media/FfmpegOwners.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Each deleter hands FFmpeg's free function the address of its own copy of the pointer, so the
// nulling those functions do never reaches the smart pointer, which is already letting go.
void AvInputDeleter::operator()(AVFormatContext *context) const
{
    avformat_close_input(&context);
}

void AvOutputDeleter::operator()(AVFormatContext *context) const
{
    // avformat_free_context leaves the I/O context open, so it is closed first, but only for
    // formats that write through a file of their own.
    if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
        avio_closep(&context->pb);
    avformat_free_context(context);
}

void AvCodecDeleter::operator()(AVCodecContext *context) const
{
    avcodec_free_context(&context);
}

void AvFrameDeleter::operator()(AVFrame *frame) const
{
    av_frame_free(&frame);
}

void AvPacketDeleter::operator()(AVPacket *packet) const
{
    av_packet_free(&packet);
}

void AvDictionaryDeleter::operator()(AVDictionary *dictionary) const
{
    av_dict_free(&dictionary);
}

void SwsDeleter::operator()(SwsContext *context) const
{
    sws_freeContext(context);
}

void SwrDeleter::operator()(SwrContext *context) const
{
    swr_free(&context);
}

namespace Ffmpeg {

// On any failure returns null and, when `failure` is given, stores the FFmpeg error code there.
AvInputPtr openMovie(const QString &path, const AVIOInterruptCB *interrupt, int *failure)
{
    const auto failed = [failure](int code) {
        if (failure)
            *failure = code;
        return nullptr;
    };
    const QFileInfo info(path);
    // A missing or unreadable file is reported as ENOENT before FFmpeg is involved.
    if (!info.isFile() || !info.isReadable())
        return failed(AVERROR(ENOENT));
    AVFormatContext *raw = avformat_alloc_context();
    if (!raw)
        return failed(AVERROR(ENOMEM));
    // The interrupt callback must be set before opening so that a slow open or probe can be
    // abandoned.
    if (interrupt)
        raw->interrupt_callback = *interrupt;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // Recordings are .mov, .mp4 or .m4v: nothing else is probed.
    av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);
    // probesize is in bytes and analyzeduration in microseconds: 5 MB and 5 seconds of probing at
    // most.
    av_dict_set(&options, "probesize", "5000000", 0);
    av_dict_set(&options, "analyzeduration", "5000000", 0);
    // "file:" keeps a name that looks like another protocol a plain file name.
    const QByteArray url = "file:" + QFile::encodeName(info.absoluteFilePath());
    const int opened = avformat_open_input(&raw, url.constData(), nullptr, &options);
    // avformat_open_input leaves in `options` the entries it did not use; owning them here frees
    // them on every path.
    AvDictionaryPtr leftover(options);
    if (opened < 0)
        return failed(opened); // avformat_open_input frees the context on failure
    AvInputPtr format(raw);
    if (const int found = avformat_find_stream_info(format.get(), nullptr); found < 0)
        return failed(found);
    return format;
}

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

Expected<void> encode(
    AVCodecContext *encoder, const AVFrame *frame, AVPacket *scratch, const PacketSink &sink, const QString &what)
{
    const int sent = avcodec_send_frame(encoder, frame);
    // A null frame flushes the encoder; flushing it again returns EOF, which is not an error.
    if (sent < 0 && !(frame == nullptr && sent == AVERROR_EOF))
        return Error {QStringLiteral("%1: %2").arg(what, errorText(sent))};
    for (;;) {
        const int received = avcodec_receive_packet(encoder, scratch);
        // EAGAIN means it needs more input, EOF that it is fully drained after a flush: both are
        // success.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return {};
        if (received < 0)
            return Error {QStringLiteral("%1: %2").arg(what, errorText(received))};
        Expected<void> taken = sink(scratch);
        // The scratch packet is emptied as soon as the sink returns, so a sink that keeps the data
        // must take its own reference.
        av_packet_unref(scratch);
        if (!taken)
            return taken;
    }
}

} // namespace Ffmpeg
