// TimedAudioBuffer.h: the samples of one recorded sound source placed on the monotonic clock, so that a
// recording can take them for any span of its own time: a source's blocks come with their capture time,
// small jitter is ignored, a gap becomes silence and samples that arrive early for their time (a source
// clock running fast) are dropped. The sound server's thread appends, the recording's writer reads. [any]
#pragma once

#include <cstddef>
#include <limits>
#include <mutex>
#include <vector>

class TimedAudioBuffer
{
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    // How far a block's capture time may stray from where the samples before it end before it is placed
    // by its time instead.
    static constexpr double kTolerance = 0.04;

    // Keeps at most `keepSeconds` of samples nobody has read (the oldest go first).
    explicit TimedAudioBuffer(double keepSeconds = 10.0);

    // Adds `frames` interleaved stereo frames whose first was captured at `time` (seconds).
    void append(const float *interleaved, std::size_t frames, double time);
    // Fills `frames` frames from `time` on: the samples held for that span, silence where there are none.
    // Everything up to the end of the span is then let go.
    void read(double time, float *interleaved, std::size_t frames);
    // The time just after the newest sample; -infinity before the first.
    double end() const;

private:
    mutable std::mutex m_mutex;
    const std::size_t m_keepFrames;
    std::vector<float> m_samples; // [m_mutex] interleaved, from m_start on
    double m_start = 0; // [m_mutex] capture time of m_samples' first frame
    double m_end = -std::numeric_limits<double>::infinity(); // [m_mutex]
};
