// SoundCapture.cpp: a blocking pa_simple recording read on its own thread.
#include "support/SoundCapture.h"

#include "base/Clock.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cmath>

SoundCapture::SoundCapture(const QString &source, const QString &server, std::size_t blockFrames)
    : m_blockFrames(blockFrames)
{
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kSampleRate, 1};
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    // Asks the server to deliver one block per fragment: 48 frames × 4 bytes = 192 bytes, 1 ms at
    // 48 kHz. The -1 fields are left to the server.
    attr.fragsize = std::uint32_t(blockFrames * sizeof(float));
    attr.tlength = attr.prebuf = attr.minreq = std::uint32_t(-1);
    const QByteArray serverName = server.toUtf8();
    const QByteArray sourceName = source.toUtf8();
    int error = 0;
    pa_simple *simple = pa_simple_new(server.isEmpty() ? nullptr : serverName.constData(), "Zinnet tests",
        PA_STREAM_RECORD, sourceName.constData(), "capture", &format, nullptr, &attr, &error);
    // When opening fails, no thread starts: error() is set, frames() stays 0 and every wait times
    // out.
    if (!simple) {
        m_error = QString::fromUtf8(pa_strerror(error));
        return;
    }
    // The thread owns `simple` from here on and frees it when its loop ends.
    m_thread = std::thread([this, simple] { run(simple); });
}

SoundCapture::~SoundCapture()
{
    // m_stop is read only between reads, so the join waits for the read in progress to return.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void SoundCapture::run(pa_simple *simple)
{
    const SystemClock clock;
    std::vector<float> block(m_blockFrames);
    while (!m_stop) {
        int error = 0;
        // A failed read ends recording for good; later waits then time out.
        if (pa_simple_read(simple, block.data(), block.size() * sizeof(float), &error) < 0)
            break;
        // The time is taken once the whole block is in, so it stands for the block's last frame.
        const double arrival = clock.now();
        {
            std::lock_guard lock(m_mutex);
            m_samples.insert(m_samples.end(), block.begin(), block.end());
            m_blockArrival.push_back(arrival);
        }
        m_grown.notify_all();
    }
    pa_simple_free(simple);
}

std::size_t SoundCapture::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_samples.size();
}

std::optional<SoundCapture::Sound> SoundCapture::waitForSound(std::size_t from, float threshold, double seconds) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::unique_lock lock(m_mutex);
    std::size_t next = from;
    while (true) {
        for (; next < m_samples.size(); ++next) {
            if (std::fabs(m_samples[next]) > threshold) {
                // The sample's own time is its block's arrival less the frames after it: with
                // 48-frame blocks, frame 100 lies in block 2 with 43 frames after it, so it
                // arrived arrival[2] − 43/48000 s.
                const std::size_t block = next / m_blockFrames;
                const std::size_t after = m_blockFrames - 1 - next % m_blockFrames;
                return Sound{next, m_blockArrival[block] - double(after) / kSampleRate};
            }
        }
        // After a timeout, samples that arrived meanwhile are still scanned once; nullopt comes
        // only when nothing is left unscanned.
        if (m_grown.wait_until(lock, deadline) == std::cv_status::timeout && next >= m_samples.size())
            return std::nullopt;
    }
}

bool SoundCapture::waitForFrames(std::size_t count, double seconds) const
{
    std::unique_lock lock(m_mutex);
    return m_grown.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return m_samples.size() >= count; });
}

bool SoundCapture::waitForQuiet(std::size_t quietFrames, float threshold, double seconds) const
{
    std::unique_lock lock(m_mutex);
    return m_grown.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        // Fewer frames than quietFrames counts as not quiet; the newest window is checked again on
        // each new block.
        if (m_samples.size() < quietFrames)
            return false;
        for (std::size_t i = m_samples.size() - quietFrames; i < m_samples.size(); ++i)
            if (std::fabs(m_samples[i]) > threshold)
                return false;
        return true;
    });
}

float SoundCapture::peak(std::size_t from, std::size_t to) const
{
    std::lock_guard lock(m_mutex);
    float peak = 0.f;
    // `to` is clamped to what is recorded, so a range past the end or an empty one gives 0.
    for (std::size_t i = from; i < std::min(to, m_samples.size()); ++i)
        peak = std::max(peak, std::fabs(m_samples[i]));
    return peak;
}
