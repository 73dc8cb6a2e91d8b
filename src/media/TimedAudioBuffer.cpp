// TimedAudioBuffer.cpp: placing blocks by time and reading spans.
#include "media/TimedAudioBuffer.h"

#include <algorithm>
#include <cmath>

// The limit is at least one frame; the default 10 s at 48000 Hz keeps 480000 frames.
TimedAudioBuffer::TimedAudioBuffer(double keepSeconds)
    : m_keepFrames(std::size_t(std::max(1.0, keepSeconds * kSampleRate)))
{
}

void TimedAudioBuffer::append(const float *interleaved, std::size_t frames, double time)
{
    const std::lock_guard lock(m_mutex);
    if (m_samples.empty()) {
        // Nothing held: the block starts where its time says, or right after what was read before.
        if (std::isfinite(m_end) && std::abs(time - m_end) <= kTolerance)
            time = m_end;
        m_start = time;
    } else {
        // With samples held ending at m_end 1.000, a block stamped 1.030 is within kTolerance and
        // is simply appended. One stamped 1.100 first gets 0.1 × 48000 = 4800 frames of silence.
        const double drift = time - m_end;
        if (drift > kTolerance) {
            const auto gap = std::size_t(std::llround(drift * kSampleRate));
            m_samples.insert(m_samples.end(), gap * kChannels, 0.0f);
        } else if (drift < -kTolerance) {
            // A block stamped 0.1 s early loses its first 4800 frames, or all of them if it is
            // shorter.
            const auto early = std::size_t(std::llround(-drift * kSampleRate));
            const std::size_t skipped = std::min(early, frames);
            interleaved += skipped * kChannels;
            frames -= skipped;
        }
    }
    m_samples.insert(m_samples.end(), interleaved, interleaved + frames * kChannels);
    const std::size_t held = m_samples.size() / kChannels;
    // Trimming the oldest frames moves m_start on by as much, so the frames that remain keep their
    // times.
    if (held > m_keepFrames) {
        const std::size_t dropped = held - m_keepFrames;
        m_samples.erase(m_samples.begin(), m_samples.begin() + std::ptrdiff_t(dropped * kChannels));
        m_start += double(dropped) / kSampleRate;
    }
    m_end = m_start + double(m_samples.size() / kChannels) / kSampleRate;
}

void TimedAudioBuffer::read(double time, float *interleaved, std::size_t frames)
{
    // Silence is written first, so the output is complete even when nothing or only part of the
    // span is held.
    std::fill(interleaved, interleaved + frames * kChannels, 0.0f);
    const std::lock_guard lock(m_mutex);
    const std::size_t held = m_samples.size() / kChannels;
    if (held == 0)
        return;
    // Frame k of the output is held frame `offset + k`.
    const long long offset = std::llround((time - m_start) * kSampleRate);
    // Example: time 100 frames before m_start gives offset −100, so output frames 0 to 99 stay
    // silent and copying starts at k = 100.
    const long long first = std::max<long long>(0, -offset);
    const long long last = std::min<long long>(static_cast<long long>(frames), static_cast<long long>(held) - offset);
    for (long long k = first; k < last; ++k) {
        interleaved[k * kChannels] = m_samples[std::size_t((offset + k) * kChannels)];
        interleaved[k * kChannels + 1] = m_samples[std::size_t((offset + k) * kChannels + 1)];
    }
    // A span wholly before m_start gives offset + frames ≤ 0, so nothing is let go. m_end is left
    // as it was, so the next append after an emptying read can snap to it.
    const long long used
        = std::clamp<long long>(offset + static_cast<long long>(frames), 0, static_cast<long long>(held));
    if (used > 0) {
        m_samples.erase(m_samples.begin(), m_samples.begin() + std::ptrdiff_t(used * kChannels));
        m_start += double(used) / kSampleRate;
    }
}

double TimedAudioBuffer::end() const
{
    const std::lock_guard lock(m_mutex);
    return m_end;
}
