// MoviePlayer.cpp: three parts. The decoding thread keeps a few frames ahead of the playhead in a queue
// shared under a mutex; the main thread's timer takes each frame off when the clock reaches it. The
// timeline is the movie time counted on through the loops (turn k starts at k × duration), so looping
// needs no restart. The sound thread (only while unmuted and playing) decodes the first audio stream
// with a reader of its own into a lock-free ring that the stream's render function empties, in step
// with the same timeline.
#include "media/MoviePlayer.h"

#include "base/Log.h"
#include "media/MediaLibraries.h"
#include "media/MovieReader.h"
#include "platform/AudioStream.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kFramesAhead = 6;
constexpr double kSeekTolerance = 1e-4; // frame times come from integer time stamps
constexpr double kEndMargin = 1e-6; // the latest time of a turn of the loop
constexpr double kLateSkip = 0.1; // a frame this far behind the playhead is decoded but not drawn
constexpr double kIdlePoll = 0.004; // how often the main thread looks while waiting for a frame
constexpr double kReadAllowance = 30; // seconds each read of a long-lived reader may take
constexpr double kSoundSlack = 0.02; // the sound may run this far from the picture before it is corrected

const SystemClock &systemClock()
{
    static const SystemClock clock;
    return clock;
}

// Where the playhead is: at `timeline` when the clock read `clock`, moving on with it while `running`.
struct Anchor
{
    double clock = 0;
    double timeline = 0;
    bool running = false;

    double at(double now) const { return running ? timeline + (now - clock) : timeline; }
};

// Stereo frames at the stream's rate from the sound thread (the only writer) to the stream's render
// function (the only reader). Free-running counters; the capacity is a power of two.
class SoundRing
{
public:
    static constexpr std::uint64_t kCapacity = 1 << 15; // frames, about 0.68 s
    static constexpr std::uint64_t kMask = kCapacity - 1;

    // [sound thread]
    std::uint64_t space() const
    {
        return kCapacity - (m_write.load(std::memory_order_relaxed) - m_read.load(std::memory_order_acquire));
    }
    // [sound thread] Writes `frames` frames; the caller checked the space.
    void write(const float *interleaved, std::uint64_t frames)
    {
        std::uint64_t w = m_write.load(std::memory_order_relaxed);
        for (std::uint64_t i = 0; i < frames; ++i, ++w) {
            m_samples[(w & kMask) * 2] = interleaved ? interleaved[i * 2] : 0.f;
            m_samples[(w & kMask) * 2 + 1] = interleaved ? interleaved[i * 2 + 1] : 0.f;
        }
        m_write.store(w, std::memory_order_release);
    }

    // [render] Frames read so far, and readable now.
    std::uint64_t readCount() const { return m_read.load(std::memory_order_relaxed); }
    std::uint64_t readable() const
    {
        return m_write.load(std::memory_order_acquire) - m_read.load(std::memory_order_relaxed);
    }
    // [render] Copies `frames` readable frames to `out` (null: drops them).
    void read(float *out, std::uint64_t frames)
    {
        std::uint64_t r = m_read.load(std::memory_order_relaxed);
        for (std::uint64_t i = 0; out && i < frames; ++i) {
            out[i * 2] = m_samples[((r + i) & kMask) * 2];
            out[i * 2 + 1] = m_samples[((r + i) & kMask) * 2 + 1];
        }
        m_read.store(r + frames, std::memory_order_release);
    }

private:
    std::vector<float> m_samples = std::vector<float>(kCapacity * 2, 0.f);
    std::atomic<std::uint64_t> m_write {0};
    std::atomic<std::uint64_t> m_read {0};
};

// Turns interleaved float of any channel count and rate into stereo at the stream's rate: mono is
// doubled, channels past the second are dropped, other rates are resampled linearly.
class StereoConverter
{
public:
    StereoConverter(int channels, int rate)
        : m_channels(std::max(1, channels))
        , m_step(double(std::max(1, rate)) / AudioStream::kSampleRate)
    {
    }

    void convert(std::span<const float> in, std::vector<float> &out)
    {
        out.clear();
        const std::size_t frames = in.size() / std::size_t(m_channels);
        for (std::size_t i = 0; i < frames; ++i) {
            const float left = in[i * std::size_t(m_channels)];
            const float right = m_channels > 1 ? in[i * std::size_t(m_channels) + 1] : left;
            if (m_step == 1.0) {
                out.push_back(left);
                out.push_back(right);
                continue;
            }
            if (!m_hasPrevious) {
                m_previous = {left, right};
                m_hasPrevious = true;
                continue;
            }
            for (; m_phase < 1.0; m_phase += m_step) {
                out.push_back(float(m_previous[0] + (left - m_previous[0]) * m_phase));
                out.push_back(float(m_previous[1] + (right - m_previous[1]) * m_phase));
            }
            m_phase -= 1.0;
            m_previous = {left, right};
        }
    }

private:
    int m_channels;
    double m_step;
    bool m_hasPrevious = false;
    std::array<float, 2> m_previous {};
    double m_phase = 0;
};

} // namespace

// The sound of one stretch of playing: made when sound is wanted at a place on the timeline, dropped when
// the player pauses, seeks or is muted. The render function answers for the timeline it is given: it
// drops sound that is late and waits with silence for sound that is early.
struct SoundFeed
{
    // `failed` is called on the sound thread when the file's sound can't be read.
    SoundFeed(const QString &path, const Clock &clock, Anchor anchor, double loopLength,
        std::function<void(const QString &reason)> failed)
        : clock(clock)
        , anchor(anchor)
        , loopLength(loopLength)
        , failed(std::move(failed))
        , stream([this](float *out, std::size_t frames) { render(out, frames); })
    {
        thread = std::thread([this, path] { decode(path); });
    }
    ~SoundFeed()
    {
        stream.stop(); // the render function is not called any more
        stop.store(true);
        thread.join();
    }

    // [sound thread] Decodes the sound from the anchor's place on, a whole turn of the loop at a time:
    // cut or padded with silence to the loop's length so that it stays in step with the picture.
    void decode(const QString &path)
    {
        const std::unique_ptr<MovieReader> reader = MovieReader::open(path);
        if (!reader) {
            failed(QStringLiteral("%1 can't be read").arg(path));
            return;
        }
        if (reader->startAudio() != MovieReader::AudioStart::Ready) {
            failed(QStringLiteral("the sound of %1 can't be decoded").arg(path));
            return;
        }
        StereoConverter converter(reader->audioChannels(), reader->audioSampleRate());
        const double start = loopLength > 0 ? std::fmod(std::max(0.0, anchor.timeline), loopLength) : anchor.timeline;
        const std::uint64_t turnFrames = loopLength > 0
            ? std::uint64_t(std::llround(loopLength * AudioStream::kSampleRate))
            : std::numeric_limits<std::uint64_t>::max();
        std::uint64_t written = std::uint64_t(std::llround(start * AudioStream::kSampleRate));
        reader->seekAudio(start);
        std::vector<float> block;
        // Writes at most the rest of the turn; false when the player no longer wants sound.
        const auto push = [&](const float *samples, std::uint64_t frames) {
            frames = std::min(frames, turnFrames - std::min(turnFrames, written));
            while (frames > 0) {
                if (stop.load())
                    return false;
                const std::uint64_t room = std::min(frames, ring.space());
                if (room == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                ring.write(samples, room);
                if (samples)
                    samples += room * 2;
                frames -= room;
                written += room;
            }
            return true;
        };
        for (;;) {
            reader->allowTime(kReadAllowance);
            reader->readAudio(1e9, [&](std::span<const float> samples) {
                converter.convert(samples, block);
                return push(block.data(), block.size() / 2) && written < turnFrames;
            });
            if (stop.load())
                return;
            // A turn whose sound ended early is filled up with silence.
            if (!push(nullptr, turnFrames - std::min(turnFrames, written)) || loopLength <= 0)
                return;
            written = 0;
            converter = StereoConverter(reader->audioChannels(), reader->audioSampleRate());
            if (!reader->seekAudio(0))
                return;
        }
    }

    // [render]
    void render(float *out, std::size_t frames) noexcept
    {
        const double rate = AudioStream::kSampleRate;
        const double wanted = anchor.at(clock.now()) + latency.load(std::memory_order_relaxed);
        const double have = anchor.timeline + double(ring.readCount()) / rate;
        std::size_t done = 0;
        if (have < wanted - kSoundSlack) {
            const double behind = (wanted - have) * rate;
            ring.read(nullptr, std::min<std::uint64_t>(ring.readable(), std::uint64_t(behind)));
        } else if (have > wanted + kSoundSlack) {
            done = std::min(frames, std::size_t((have - wanted) * rate));
            std::fill(out, out + done * 2, 0.f);
        }
        const std::size_t copied = std::size_t(std::min<std::uint64_t>(frames - done, ring.readable()));
        ring.read(out + done * 2, copied);
        std::fill(out + (done + copied) * 2, out + frames * 2, 0.f);
    }

    const Clock &clock;
    const Anchor anchor;
    const double loopLength;
    const std::function<void(const QString &reason)> failed;
    std::atomic<double> latency {0}; // seconds between rendering a sample and hearing it
    std::atomic<bool> stop {false};
    SoundRing ring;
    AudioStream stream;
    std::thread thread;
};

struct MoviePlayer::Impl
{
    struct Entry
    {
        std::uint64_t id = 0;
        std::uint64_t seek = 0; // the seek this frame belongs to
        std::uint64_t composition = 0; // the composition it was drawn with
        double timeline = 0;
        double time = 0;
        QImage raw;
        QImage shown;
    };

    QString failure; // why the media libraries couldn't be loaded

    Impl(const QString &path, const Clock &clock)
        : path(path)
        , clock(clock)
    {
    }

    // [decoding thread] What a frame looks like through `composition`.
    QImage draw(const QImage &raw, double time, const std::shared_ptr<const Composition> &with) const
    {
        return with && *with ? (*with)(raw, time) : MovieReader::rotated(raw, rotation);
    }

    // [decoding thread]
    void decodeLoop()
    {
        std::uint64_t doneSeek = 0;
        std::uint64_t turn = 0;
        bool framesThisTurn = false;
        double lastTime = 0;

        // Puts a decoded frame in the queue unless a newer seek came meanwhile.
        const auto push = [&](const MovieReader::VideoFrame &frame, std::uint64_t seek, bool mayBeSkipped) {
            std::shared_ptr<const Composition> with;
            std::uint64_t compositionId;
            Anchor now;
            double length;
            {
                std::lock_guard lock(mutex);
                if (seek != seekId)
                    return;
                with = composition;
                compositionId = compositionCount;
                now = anchor;
                length = loopLength;
            }
            const double time = length > 0 ? std::min(frame.time, length - kEndMargin) : frame.time;
            const double timeline = double(turn) * length + time;
            if (mayBeSkipped && now.running && timeline < now.at(clock.now()) - kLateSkip)
                return;
            QImage shown = draw(frame.image, frame.time, with);
            std::lock_guard lock(mutex);
            if (seek != seekId)
                return;
            queue.push_back({++entryCount, seek, compositionId, timeline, frame.time, frame.image, std::move(shown)});
        };
        // At the end of the movie: on to the next turn of the loop.
        const auto nextTurn = [&]() {
            if (!framesThisTurn) { // nothing decodes: wait for a seek rather than spin
                std::lock_guard lock(mutex);
                ended = true;
                return;
            }
            {
                std::lock_guard lock(mutex);
                if (loopLength <= 0)
                    loopLength = lastTime + 1.0 / std::max(1.0, frameRate > 0 ? frameRate : 30.0);
            }
            ++turn;
            framesThisTurn = false;
            reader->seekVideo(0);
        };

        for (;;) {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] {
                return stop || seekId != doneSeek || staleEntry() != queue.end()
                    || (queue.size() < kFramesAhead && !ended);
            });
            if (stop)
                return;
            if (seekId != doneSeek) {
                doneSeek = seekId;
                const double target = seekTarget;
                ended = false;
                lock.unlock();
                turn = 0;
                framesThisTurn = false;
                reader->allowTime(kReadAllowance);
                // A target past the last key frame the demuxer knows may fail to seek: decode from the start.
                if (!reader->seekVideo(target) && !reader->seekVideo(0)) {
                    std::lock_guard relock(mutex);
                    ended = true;
                    continue;
                }
                // Decode on to the frame on screen at the target time, and the one after it.
                std::optional<MovieReader::VideoFrame> onScreen;
                for (;;) {
                    if (seekId.load() != doneSeek || stop)
                        break;
                    std::optional<MovieReader::VideoFrame> frame = reader->nextVideoFrame();
                    if (!frame) {
                        if (onScreen)
                            push(*onScreen, doneSeek, false);
                        nextTurn();
                        break;
                    }
                    framesThisTurn = true;
                    lastTime = frame->time;
                    if (frame->time <= target + kSeekTolerance) {
                        onScreen = std::move(frame);
                        continue;
                    }
                    if (onScreen)
                        push(*onScreen, doneSeek, false);
                    push(*frame, doneSeek, false);
                    break;
                }
                continue;
            }
            if (auto stale = staleEntry(); stale != queue.end()) {
                const Entry entry = *stale;
                const std::shared_ptr<const Composition> with = composition;
                const std::uint64_t compositionId = compositionCount;
                lock.unlock();
                QImage shown = draw(entry.raw, entry.time, with);
                lock.lock();
                for (Entry &queued : queue) {
                    if (queued.id == entry.id) {
                        queued.shown = std::move(shown);
                        queued.composition = compositionId;
                    }
                }
                continue;
            }
            lock.unlock();
            reader->allowTime(kReadAllowance);
            std::optional<MovieReader::VideoFrame> frame = reader->nextVideoFrame();
            if (!frame) {
                nextTurn();
                continue;
            }
            framesThisTurn = true;
            lastTime = frame->time;
            push(*frame, doneSeek, true);
        }
    }

    // [decoding thread, under the mutex] The first queued frame drawn with an older composition.
    std::deque<Entry>::iterator staleEntry()
    {
        return std::find_if(
            queue.begin(), queue.end(), [this](const Entry &e) { return e.composition != compositionCount; });
    }

    QString path; // main thread only: the decoding thread reads through the reader it has open
    const Clock &clock;
    std::unique_ptr<MovieReader> reader; // the decoding thread's once it runs
    int rotation = 0;
    double frameRate = 0;
    QSize storedSize;

    // Shared with the decoding thread.
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool ended = false; // the movie gave no frame in a whole turn
    std::atomic<std::uint64_t> seekId {1}; // written under the mutex; read without it to cut a seek short
    double seekTarget = 0;
    std::shared_ptr<const Composition> composition;
    std::uint64_t compositionCount = 0;
    std::uint64_t entryCount = 0;
    std::deque<Entry> queue;
    Anchor anchor;
    double loopLength = 0;
    std::thread decoder;

    // Main thread only.
    QTimer timer;
    bool playing = false;
    bool waiting = true; // for the first frame after a seek; the playhead stands still meanwhile
    bool muted = true;
    std::optional<Entry> current;
    std::unique_ptr<SoundFeed> sound;
    std::uint64_t soundCount = 0; // counts the sound feeds made, so a late failure finds its own
    bool hasAudio = false;
};

MoviePlayer::MoviePlayer(const QString &path, const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_impl(std::make_unique<Impl>(path, clock ? *clock : systemClock()))
{
    Impl &d = *m_impl;
    d.timer.setSingleShot(true);
    d.timer.setTimerType(Qt::PreciseTimer);
    connect(&d.timer, &QTimer::timeout, this, &MoviePlayer::tick);
    if (const Expected<void> loaded = MediaLibraries::load(); !loaded) {
        d.failure = loaded.error().message;
        qCWarning(lcScreenRecording, "The preview can't show %s: %s", qUtf8Printable(path), qUtf8Printable(d.failure));
        return;
    }
    d.reader = MovieReader::open(path);
    if (!d.reader || !d.reader->hasVideo()) {
        d.reader.reset();
        return;
    }
    d.rotation = d.reader->rotation();
    d.frameRate = d.reader->frameRate();
    d.storedSize = d.reader->videoSize();
    // The pictures' length, as the exports and the preview's details take it: a header may claim far more.
    d.loopLength = d.reader->videoLength();
    d.hasAudio = d.reader->hasAudio();
    d.decoder = std::thread([&d] { d.decodeLoop(); });
    scheduleTick(0);
}

MoviePlayer::~MoviePlayer()
{
    Impl &d = *m_impl;
    d.sound.reset();
    if (d.decoder.joinable()) {
        {
            std::lock_guard lock(d.mutex);
            d.stop = true;
        }
        d.wake.notify_all();
        d.decoder.join();
    }
}

bool MoviePlayer::isValid() const
{
    return m_impl->decoder.joinable();
}

QString MoviePlayer::failure() const
{
    return m_impl->failure;
}

QString MoviePlayer::path() const
{
    return m_impl->path;
}

QSize MoviePlayer::shownSize() const
{
    return m_impl->rotation % 180 == 0 ? m_impl->storedSize : m_impl->storedSize.transposed();
}

double MoviePlayer::duration() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->loopLength;
}

double MoviePlayer::position() const
{
    Impl &d = *m_impl;
    std::lock_guard lock(d.mutex);
    const double timeline = d.anchor.at(d.clock.now());
    return d.loopLength > 0 ? std::fmod(std::max(0.0, timeline), d.loopLength) : std::max(0.0, timeline);
}

bool MoviePlayer::isPlaying() const
{
    return m_impl->playing;
}

bool MoviePlayer::isMuted() const
{
    return m_impl->muted;
}

bool MoviePlayer::hasComposition() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->composition != nullptr;
}

QImage MoviePlayer::currentFrame() const
{
    return m_impl->current ? m_impl->current->shown : QImage();
}

double MoviePlayer::currentFrameTime() const
{
    return m_impl->current ? m_impl->current->time : -1;
}

void MoviePlayer::play()
{
    Impl &d = *m_impl;
    if (d.playing || !isValid())
        return;
    d.playing = true;
    {
        std::lock_guard lock(d.mutex);
        d.anchor.clock = d.clock.now();
        d.anchor.running = !d.waiting;
    }
    updateSound();
    scheduleTick(0);
}

void MoviePlayer::pause()
{
    Impl &d = *m_impl;
    if (!d.playing)
        return;
    d.playing = false;
    {
        std::lock_guard lock(d.mutex);
        d.anchor.timeline = d.anchor.at(d.clock.now());
        d.anchor.running = false;
    }
    updateSound();
}

void MoviePlayer::seek(double seconds)
{
    Impl &d = *m_impl;
    if (!isValid())
        return;
    {
        std::lock_guard lock(d.mutex);
        double target = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
        if (d.loopLength > 0 && target > d.loopLength - kEndMargin) // the last frame, not the next turn's first
            target = std::max(0.0, d.loopLength - kEndMargin);
        d.seekTarget = target;
        d.seekId.fetch_add(1);
        d.queue.clear();
        d.anchor = Anchor {d.clock.now(), target, false};
    }
    d.wake.notify_all();
    d.waiting = true;
    updateSound();
    scheduleTick(0);
}

void MoviePlayer::setComposition(std::shared_ptr<const Composition> composition)
{
    Impl &d = *m_impl;
    {
        std::lock_guard lock(d.mutex);
        d.composition = composition;
        ++d.compositionCount;
    }
    d.wake.notify_all();
    if (d.current) {
        d.current->shown = d.draw(d.current->raw, d.current->time, composition);
        Q_EMIT frameChanged();
    }
}

void MoviePlayer::setMuted(bool muted)
{
    if (m_impl->muted == muted)
        return;
    m_impl->muted = muted;
    updateSound();
}

void MoviePlayer::tick()
{
    Impl &d = *m_impl;
    std::optional<Impl::Entry> next;
    double wait = kIdlePoll;
    {
        std::lock_guard lock(d.mutex);
        const double timeline = d.anchor.at(d.clock.now());
        while (!d.queue.empty() && d.queue.front().timeline <= timeline) {
            next = std::move(d.queue.front());
            d.queue.pop_front();
        }
        if (next && d.waiting) { // the seek's frame is here: the playhead moves from now on
            d.anchor.clock = d.clock.now();
            d.anchor.running = d.playing;
        }
        if (!d.queue.empty() && d.anchor.running)
            wait = std::clamp(d.queue.front().timeline - d.anchor.at(d.clock.now()), 0.0, 0.1);
    }
    if (next) {
        d.wake.notify_all();
        const bool started = d.waiting;
        d.waiting = false;
        d.current = std::move(next);
        if (started)
            updateSound();
        Q_EMIT frameChanged();
    }
    if (d.playing || d.waiting)
        scheduleTick(wait);
}

void MoviePlayer::scheduleTick(double seconds)
{
    m_impl->timer.start(std::chrono::milliseconds(qint64(std::ceil(seconds * 1000))));
}

void MoviePlayer::updateSound()
{
    Impl &d = *m_impl;
    const bool wanted = d.hasAudio && d.playing && !d.muted && !d.waiting;
    if (!wanted) {
        d.sound.reset();
        return;
    }
    if (d.sound)
        return;
    Anchor anchor; // the sound starts where the playhead is now
    double length;
    {
        std::lock_guard lock(d.mutex);
        const double now = d.clock.now();
        anchor = Anchor {now, d.anchor.at(now), true};
        length = d.loopLength;
    }
    const std::uint64_t feedNumber = ++d.soundCount;
    d.sound = std::make_unique<SoundFeed>(d.path, d.clock, anchor, length, [this, feedNumber](const QString &reason) {
        // From the sound thread, which ends before the player does, to the main thread; a feed replaced
        // meanwhile is no longer the player's concern.
        QMetaObject::invokeMethod(
            this,
            [this, feedNumber, reason] {
                if (m_impl->sound && m_impl->soundCount == feedNumber)
                    soundFailure(reason);
            },
            Qt::QueuedConnection);
    });
    if (const Expected<void> started = d.sound->stream.start(); !started) {
        soundFailure(started.error().message);
        return;
    }
    if (const auto buffering = d.sound->stream.buffering())
        d.sound->latency.store(double(buffering->target) / AudioStream::kSampleRate);
    SoundFeed *feed = d.sound.get();
    connect(&feed->stream, &AudioStream::configurationChanged, this, [feed] {
        if (!feed->stream.isRunning())
            feed->stream.start();
    });
}

void MoviePlayer::soundFailure(const QString &reason)
{
    qCWarning(lcScreenRecording, "The preview's sound can't play: %s", qUtf8Printable(reason));
    m_impl->sound.reset();
    Q_EMIT soundFailed(reason);
}

void MoviePlayer::setPath(const QString &path)
{
    m_impl->path = path;
}
