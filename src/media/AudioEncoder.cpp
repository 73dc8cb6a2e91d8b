// AudioEncoder.cpp: FFmpeg's own AAC encoder fed planar frames of exactly its frame size.
#include "media/AudioEncoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

Expected<std::unique_ptr<AudioEncoder>> AudioEncoder::open(int bitRate, bool globalHeader)
{
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return Error {QStringLiteral("The AAC encoder is missing from this FFmpeg.")};
    std::unique_ptr<AudioEncoder> encoder(new AudioEncoder);
    encoder->m_context.reset(avcodec_alloc_context3(codec));
    encoder->m_frame.reset(av_frame_alloc());
    encoder->m_packet.reset(av_packet_alloc());
    AVCodecContext *c = encoder->m_context.get();
    if (!c || !encoder->m_frame || !encoder->m_packet)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    // Planar float stereo at 48 kHz with a time base of one sample, so every pts counts samples.
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = kSampleRate;
    c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    c->bit_rate = bitRate;
    c->time_base = AVRational {1, kSampleRate};
    // With a global header the codec setup goes into the context's extradata rather than into each
    // packet.
    if (globalHeader)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(c, codec, nullptr);
    if (opened < 0)
        return Error {QStringLiteral("Can't start the AAC encoder: %1").arg(Ffmpeg::errorText(opened))};
    // A frame size of 0 leaves the default of 1024.
    if (c->frame_size > 0)
        encoder->m_frameSize = std::size_t(c->frame_size);
    // One whole frame is reserved so appending in push() does not reallocate.
    encoder->m_held.reserve(encoder->m_frameSize * kChannels);
    return encoder;
}

AudioEncoder::~AudioEncoder() = default;

Expected<void> AudioEncoder::push(const float *interleaved, std::size_t frames, const Ffmpeg::PacketSink &sink)
{
    // Counted on arrival, before any encoding, so it already includes samples still held.
    m_samplesIn += static_cast<long long>(frames);
    while (frames > 0) {
        const std::size_t held = m_held.size() / kChannels;
        // Fills at most up to one frame: with 1024 per frame, 1000 held and 100 pushed, 24
        // complete the frame, it is encoded, and a second pass holds the other 76.
        const std::size_t take = std::min(frames, m_frameSize - held);
        m_held.insert(m_held.end(), interleaved, interleaved + take * kChannels);
        interleaved += take * kChannels;
        frames -= take;
        if (m_held.size() / kChannels == m_frameSize) {
            if (Expected<void> encoded = encodeHeld(sink); !encoded)
                return encoded;
        }
    }
    return {};
}

Expected<void> AudioEncoder::finish(const Ffmpeg::PacketSink &sink)
{
    if (!m_held.empty()) {
        // Pads with silence: 300 held frames get 724 zero frames, and pts advances by a whole
        // frame.
        m_held.resize(m_frameSize * kChannels, 0.0f);
        if (Expected<void> encoded = encodeHeld(sink); !encoded)
            return encoded;
    }
    // A null frame switches the encoder to draining, flushing the packets it still delays.
    return Ffmpeg::encode(m_context.get(), nullptr, m_packet.get(), sink, QStringLiteral("Finishing the sound"));
}

Expected<void> AudioEncoder::encodeHeld(const Ffmpeg::PacketSink &sink)
{
    AVFrame *frame = m_frame.get();
    // Releases the previous call's buffers so av_frame_get_buffer allocates fresh ones for this
    // frame.
    av_frame_unref(frame);
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = kSampleRate;
    frame->nb_samples = int(m_frameSize);
    av_channel_layout_copy(&frame->ch_layout, &m_context->ch_layout);
    if (const int allocated = av_frame_get_buffer(frame, 0); allocated < 0)
        return Error {Ffmpeg::errorText(allocated)};
    // In planar float, plane 0 is left and plane 1 right; the even held values go left, the odd
    // ones right.
    auto *left = reinterpret_cast<float *>(frame->data[0]);
    auto *right = reinterpret_cast<float *>(frame->data[1]);
    for (std::size_t i = 0; i < m_frameSize; ++i) {
        left[i] = m_held[2 * i];
        right[i] = m_held[2 * i + 1];
    }
    m_held.clear();
    // The pts is the number of samples already encoded: 0, 1024, 2048 at the default size.
    frame->pts = m_pts;
    m_pts += static_cast<long long>(m_frameSize);
    return Ffmpeg::encode(m_context.get(), frame, m_packet.get(), sink, QStringLiteral("Encoding the sound"));
}
