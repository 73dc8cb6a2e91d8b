// SoundCapture.h: records a source (usually a sink's monitor) into memory on a thread of its own,
// noting when each block arrived, so that tests can find a sound and the latency benchmark can time it.
// Mono float at 48 kHz: the server mixes the source's channels down.
#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class SoundCapture
{
public:
    static constexpr int kSampleRate = 48000;

    // Starts recording `source` on `server` (empty: the session's server) in blocks of `blockFrames`.
    explicit SoundCapture(const QString &source, const QString &server = {}, std::size_t blockFrames = 48);
    ~SoundCapture();
    SoundCapture(const SoundCapture &) = delete;
    SoundCapture &operator=(const SoundCapture &) = delete;

    // Empty while recording works; else why it does not.
    QString error() const { return m_error; }
    std::size_t frames() const;

    struct Sound {
        std::size_t frame; // where it starts in the recording
        double arrival; // when that frame reached us, on the monotonic clock (SystemClock), in seconds
    };
    // Waits up to `seconds` for the first sample at or after frame `from` whose magnitude exceeds
    // `threshold`.
    std::optional<Sound> waitForSound(std::size_t from, float threshold, double seconds) const;
    // Waits up to `seconds` until at least `count` frames are recorded.
    bool waitForFrames(std::size_t count, double seconds) const;
    // Waits up to `seconds` until the newest `quietFrames` frames all stay at or below `threshold`, so
    // that what played before has reached the recording and ended (a loaded server delivers late).
    bool waitForQuiet(std::size_t quietFrames, float threshold, double seconds) const;
    // The largest magnitude in frames [from, to).
    float peak(std::size_t from, std::size_t to) const;

private:
    void run(struct pa_simple *simple);

    const std::size_t m_blockFrames;
    QString m_error;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_grown;
    std::vector<float> m_samples; // [m_mutex]
    std::vector<double> m_blockArrival; // [m_mutex] when each block's last frame arrived
    std::thread m_thread;
};
