// VideoEncoder.cpp: libx264 set up for screen content at a fixed frame rate.
#include "media/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

Expected<std::unique_ptr<VideoEncoder>> VideoEncoder::open(const Settings &settings)
{
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        return Error {QStringLiteral("The H.264 encoder (libx264) is missing from this FFmpeg.")};
    if (settings.size.width() < 2 || settings.size.height() < 2 || settings.size.width() % 2
        || settings.size.height() % 2)
        return Error {QStringLiteral("The movie size %1×%2 can't be encoded.")
                          .arg(settings.size.width())
                          .arg(settings.size.height())};

    std::unique_ptr<VideoEncoder> encoder(new VideoEncoder);
    encoder->m_context.reset(avcodec_alloc_context3(codec));
    encoder->m_packet.reset(av_packet_alloc());
    AVCodecContext *c = encoder->m_context.get();
    if (!c || !encoder->m_packet)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    c->width = settings.size.width();
    c->height = settings.size.height();
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational {1, settings.framesPerSecond};
    c->framerate = AVRational {settings.framesPerSecond, 1};
    c->gop_size = settings.keyInterval;
    c->thread_count = settings.threads;
    if (settings.globalHeader)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(c->priv_data, "preset", settings.preset.constData(), 0);
    av_opt_set_int(c->priv_data, "crf", settings.crf, 0);
    // Frames come at their capture times, not on a fixed grid: without B-frames every packet is decoded
    // at its own time, so a fragmented movie needs no shift that would put the picture behind the sound.
    c->max_b_frames = 0;
    // Key frames forced by time (see send()) are real entry points.
    av_opt_set_int(c->priv_data, "forced-idr", 1, 0);
    const int opened = avcodec_open2(c, codec, nullptr);
    if (opened < 0)
        return Error {QStringLiteral("Can't start the H.264 encoder: %1").arg(Ffmpeg::errorText(opened))};

    return encoder;
}

VideoEncoder::~VideoEncoder() = default;

AvFramePtr VideoEncoder::newFrame() const
{
    AvFramePtr frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = m_context->width;
    frame->height = m_context->height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    return frame;
}

Expected<void> VideoEncoder::send(AVFrame *frame, long long pts, const Ffmpeg::PacketSink &sink)
{
    frame->pts = pts;
    // A key frame at least every keyInterval of time, however many frames were dropped in between.
    const bool key = m_lastKey < 0 || pts - m_lastKey >= m_context->gop_size;
    frame->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    if (key)
        m_lastKey = pts;
    return Ffmpeg::encode(m_context.get(), frame, m_packet.get(), sink, QStringLiteral("Encoding a video frame"));
}

Expected<void> VideoEncoder::finish(const Ffmpeg::PacketSink &sink)
{
    return Ffmpeg::encode(m_context.get(), nullptr, m_packet.get(), sink, QStringLiteral("Finishing the video"));
}
