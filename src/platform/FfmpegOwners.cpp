// FfmpegOwners.cpp: the deleters, error texts and the encode loop.
#include "platform/FfmpegOwners.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

void AvInputDeleter::operator()(AVFormatContext *context) const
{
    avformat_close_input(&context);
}

void AvOutputDeleter::operator()(AVFormatContext *context) const
{
    // The output context owns its I/O handle only when the format writes through one: formats
    // flagged AVFMT_NOFILE have none to close, and pb stays null when no file was opened.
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
    // A null frame asks the encoder to flush; if it was already flushed, the send answers
    // AVERROR_EOF, which is not an error here, and the loop below still drains any packets that
    // are left.
    if (sent < 0 && !(frame == nullptr && sent == AVERROR_EOF))
        return Error {QStringLiteral("%1: %2").arg(what, errorText(sent))};
    for (;;) {
        const int received = avcodec_receive_packet(encoder, scratch);
        // EAGAIN means the encoder needs another frame before it yields more packets, and EOF
        // means a flush has emptied it; both end the call with success.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return {};
        if (received < 0)
            return Error {QStringLiteral("%1: %2").arg(what, errorText(received))};
        Expected<void> taken = sink(scratch);
        // The packet is unreferenced whether or not the sink took it, so the scratch packet is
        // empty for the next receive and for the caller.
        av_packet_unref(scratch);
        if (!taken)
            return taken;
    }
}

} // namespace Ffmpeg
