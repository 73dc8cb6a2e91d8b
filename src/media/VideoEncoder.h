// VideoEncoder.h: H.264 through libx264 for the movies Zinnet writes (recordings, exports). Takes YUV 4:2:0
// frames whose pts count frames at `framesPerSecond` and hands out packets in that time base.
// Not thread-safe: one thread at a time uses an encoder (the recording's writer thread, an export job).
#pragma once

#include "media/FfmpegOwners.h"

#include <QByteArray>
#include <QSize>

#include <memory>

class VideoEncoder
{
public:
    struct Settings
    {
        QSize size; // even width and height
        int framesPerSecond = 60;
        int crf = 23;
        QByteArray preset = "veryfast";
        int keyInterval = 120; // at most this many frame intervals between key frames
        bool globalHeader = true; // what the MOV and MP4 muxers need
        // Encoder threads; each holds frames of its own, so more threads cost memory and start-up time.
        int threads = 4;
    };

    static Expected<std::unique_ptr<VideoEncoder>> open(const Settings &settings);
    VideoEncoder(const VideoEncoder &) = delete;
    VideoEncoder &operator=(const VideoEncoder &) = delete;
    ~VideoEncoder();

    // The open encoder: its size, time base and parameters for a MovieWriter stream.
    AVCodecContext *context() const { return m_context.get(); }

    // A YUV 4:2:0 frame of the encoder's size to fill; null when out of memory. Frames can be reused
    // once send() has returned: the encoder keeps a copy of what it still needs.
    AvFramePtr newFrame() const;
    // Encodes `frame` as the frame at `pts`; packets that are ready go to `sink`.
    Expected<void> send(AVFrame *frame, long long pts, const Ffmpeg::PacketSink &sink);
    // Drains the encoder at the end of the stream.
    Expected<void> finish(const Ffmpeg::PacketSink &sink);

private:
    VideoEncoder() = default;

    AvCodecPtr m_context;
    AvPacketPtr m_packet;
    long long m_lastKey = -1;
};
