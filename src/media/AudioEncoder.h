// AudioEncoder.h: AAC at 48 kHz stereo for the movies Zinnet writes. Takes interleaved float samples in
// any block size and hands out packets whose pts count samples. One thread at a time uses an encoder.
#pragma once

#include "media/FfmpegOwners.h"

#include <cstddef>
#include <memory>
#include <vector>

class AudioEncoder
{
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    static Expected<std::unique_ptr<AudioEncoder>> open(int bitRate = 160000, bool globalHeader = true);
    AudioEncoder(const AudioEncoder &) = delete;
    AudioEncoder &operator=(const AudioEncoder &) = delete;
    ~AudioEncoder();

    AVCodecContext *context() const { return m_context.get(); }
    // Samples per AAC frame; push() encodes whenever that many are held.
    std::size_t frameSize() const { return m_frameSize; }
    // Samples taken so far, i.e. the pts of the next one.
    long long samplesIn() const { return m_samplesIn; }

    // Appends `frames` interleaved stereo frames, encoding every whole AAC frame.
    Expected<void> push(const float *interleaved, std::size_t frames, const Ffmpeg::PacketSink &sink);
    // Encodes what is held (padded with silence to a whole frame) and drains the encoder.
    Expected<void> finish(const Ffmpeg::PacketSink &sink);

private:
    AudioEncoder() = default;
    Expected<void> encodeHeld(const Ffmpeg::PacketSink &sink);

    AvCodecPtr m_context;
    AvFramePtr m_frame;
    AvPacketPtr m_packet;
    std::size_t m_frameSize = 1024;
    std::vector<float> m_held; // interleaved, fewer than m_frameSize frames between calls
    long long m_samplesIn = 0;
    long long m_pts = 0;
};
