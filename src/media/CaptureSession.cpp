// CaptureSession.cpp: the grab thread, the writer thread (conversion, encoding, sound mixing, muxing) and
// their reports to the main thread.
#include "media/CaptureSession.h"

#include "base/Clock.h"
#include "base/Log.h"
#include "media/AudioEncoder.h"
#include "media/AudioRecorder.h"
#include "media/MediaLibraries.h"
#include "media/MovieWriter.h"
#include "media/ScreenGrabber.h"
#include "media/VideoEncoder.h"
#include "media/YuvConverter.h"
#include "platform/ScreenScaling.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <ctime>

#include <pthread.h>

namespace {

// CPU seconds the calling thread has used.
double threadCpu()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// How far a grabbed picture may lag behind its frame slot and still take it: a stall this short is caught up
// by x11grab's grabs that follow at once; a longer lag means the grab can't keep up, and the picture is timed
// by its grab so that the movie keeps time with the sound.
constexpr double kSlotSlack = 0.25;
// The sound is mixed and encoded in blocks of this many frames.
constexpr std::size_t kAudioBlock = 1024;
// How long a span of sound waits for a source that has not delivered it yet before it is taken as silence.
constexpr double kAudioWait = 0.5;
// The tests' stand-in for a slow disk: seconds each writer waits before finishing a stopped movie.
std::atomic<double> s_finishDelay {0};
// A preparation goes before the pool's other work (posters, facts): the countdown waits for it.
constexpr int kPreparePriority = 1;
// The computer audio counts as heard when a sample of its first this many seconds is louder than kHeardLevel.
constexpr double kHeardSeconds = 600;
constexpr float kHeardLevel = 0.001f;

// Where the area lies in the X server's pixels, and the scale of its screen.
struct Placement
{
    QRect physical;
    QRect screen; // the whole screen, physical pixels
    double scale = 1;
};

Placement place(const QRectF &area)
{
    const QList<ScreenScale> screens = ScreenScaling::current();
    const ScreenScale *best = nullptr;
    double bestOverlap = -1;
    for (const ScreenScale &screen : screens) {
        const QRectF overlap = screen.logical.intersected(area);
        const double size = overlap.isEmpty() ? 0 : overlap.width() * overlap.height();
        if (size > bestOverlap) {
            bestOverlap = size;
            best = &screen;
        }
    }
    Placement placement;
    if (!best) {
        // No screens known (no GUI): take the area as X pixels.
        placement.physical = area.toAlignedRect();
        placement.screen = placement.physical;
        return placement;
    }
    placement.scale = best->ratio;
    const QPointF origin = best->logical.topLeft();
    placement.screen = QRect(origin.toPoint(),
        QSize(int(std::lround(best->logical.width() * best->ratio)),
            int(std::lround(best->logical.height() * best->ratio))));
    const QPointF topLeft = origin + (area.topLeft() - origin) * best->ratio;
    placement.physical = QRect(QPoint(int(std::floor(topLeft.x())), int(std::floor(topLeft.y()))),
        QSize(int(std::lround(area.width() * best->ratio)), int(std::lround(area.height() * best->ratio))))
                             .intersected(placement.screen);
    return placement;
}

// The rectangle to grab for a movie of `output` pixels: the output size itself when the movie is not scaled
// (an odd side loses its last pixel, a side of 1 takes its neighbour), kept on the screen; otherwise the area.
QRect grabRect(const QRect &physical, const QRect &screen, QSize output)
{
    if (output.width() > physical.width() + 1 || output.height() > physical.height() + 1)
        return physical;
    QRect rect(physical.topLeft(), output);
    if (rect.right() > screen.right())
        rect.moveRight(screen.right());
    if (rect.bottom() > screen.bottom())
        rect.moveBottom(screen.bottom());
    return rect;
}

} // namespace

struct CaptureSession::Impl
{
    enum class Phase { Ready, Starting, Running, Stopping, Ended };

    CaptureSession *session = nullptr;
    Options options;
    bool ownsFile = false; // the movie file was made by this session
    QByteArray display;
    QRect grabArea;
    int pixelFormat = -1; // the display's, as x11grab hands it out
    QSize output;

    std::unique_ptr<AudioRecorder> audio;
    std::unique_ptr<VideoEncoder> video;
    std::unique_ptr<AudioEncoder> sound; // null without sound
    std::unique_ptr<MovieWriter> writer;
    int videoStream = -1;
    int soundStream = -1;

    // A converted picture on its way to the encoder.
    struct Picture
    {
        AvFramePtr frame;
        double time = 0;
    };

    // Between the grab thread and the writer thread.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Picture> queue; // [mutex]
    std::vector<AvFramePtr> spare; // [mutex] frames to convert into again
    bool grabEnded = false; // [mutex]
    std::atomic<bool> stopRequested {false};
    std::thread grabThread;
    std::thread writerThread;

    std::atomic<long long> framesGrabbed {0};
    std::atomic<long long> framesWritten {0};
    std::atomic<long long> framesDropped {0};
    std::atomic<long long> framesLate {0};
    std::atomic<double> encodeSeconds {0};
    std::atomic<double> secondsWritten {0};
    std::atomic<double> grabCpu {0};
    std::atomic<double> convertCpu {0};
    std::atomic<double> encodeCpu {0};

    // [writer thread]
    double firstFrameTime = 0;
    double lastFrameTime = 0;
    long long lastPts = -1;
    std::vector<float> mix;
    std::vector<float> part;
    bool computerAudioHeard = false;

    // [main]
    Phase phase = Phase::Ready;
    std::optional<Error> streamError;
    double streamErrorTime = 0;
    bool pictureCame = false;

    // [main] Where the area lies and how large the movie is, from Qt's screens; nothing is opened yet.
    static Expected<std::unique_ptr<Impl>> plan(const Options &options, const QByteArray &display);
    // [any thread] Everything that may block: trying the grab, reaching the sound server, making the movie
    // file, opening the encoders and the streams.
    std::optional<Error> open(const QByteArray &preset);

    void post(std::function<void(CaptureSession &)> body)
    {
        QMetaObject::invokeMethod(
            session, [s = session, body = std::move(body)] { body(*s); }, Qt::QueuedConnection);
    }

    void grabLoop();
    void writeLoop();
    AvFramePtr convert(const ScreenGrabber::Grab &grab, const YuvConverter &converter);
    void recycle(AvFramePtr frame)
    {
        const std::lock_guard lock(mutex);
        spare.push_back(std::move(frame));
    }
    std::optional<Error> writeSound(bool toTheEnd);
    // The writer joins the grab thread before it ends, so this waits for the writer only: for nothing once
    // the writer has said it is done.
    void joinThreads()
    {
        stopRequested = true;
        changed.notify_all();
        if (writerThread.joinable())
            writerThread.join();
    }

    // A session let go while it runs still finishes its movie: the writer drains and writes the trailer. A
    // movie that never got its header goes, when the session made it.
    ~Impl()
    {
        joinThreads();
        const bool started = writer && writer->headerWritten();
        writer.reset();
        if (ownsFile && !started)
            QFile::remove(options.moviePath);
    }

    // Makes the movie file, new: a file of that name that is already there is someone else's.
    std::optional<Error> createFile()
    {
        const QByteArray name = QFile::encodeName(options.moviePath);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const QString reason = errno == EEXIST ? QStringLiteral("a file of that name already exists.")
                                                   : QString::fromLocal8Bit(std::strerror(errno));
            return Error {QStringLiteral("Can't write the movie “%1”: %2").arg(options.moviePath, reason)};
        }
        ::close(fd);
        ownsFile = true;
        return std::nullopt;
    }
};

Expected<std::unique_ptr<CaptureSession::Impl>> CaptureSession::Impl::plan(
    const Options &options, const QByteArray &display)
{
    // Only the screens are read here, on the main thread; the media libraries are loaded by open(), which the
    // asynchronous create runs on a pool thread: loading them can take a good part of a second on a busy machine.
    auto d = std::make_unique<Impl>();
    d->options = options;
    d->display = display;
    const Placement placement = place(options.area);
    if (placement.physical.isEmpty())
        return Error {QStringLiteral("The area to record is not on a screen.")};
    d->output = outputSize(options.area.size(), placement.scale);
    d->grabArea = grabRect(placement.physical, placement.screen, d->output);
    return d;
}

std::optional<Error> CaptureSession::Impl::open(const QByteArray &preset)
{
    if (const Expected<void> loaded = MediaLibraries::load(); !loaded)
        return loaded.error();
    // Opening the grab now tells at once whether the display and the area can be filmed; the grab that
    // films is opened when the recording starts, so that its frame clock starts then.
    Expected<std::unique_ptr<ScreenGrabber>> grabber = ScreenGrabber::open(display, grabArea, kFramesPerSecond);
    if (!grabber)
        return grabber.error();
    pixelFormat = (*grabber)->pixelFormat();
    grabber = Error {};

    if (options.computerAudio || !options.microphone.isEmpty()) {
        Expected<std::unique_ptr<AudioRecorder>> recorder = AudioRecorder::open(options.computerAudio, options.microphone);
        if (!recorder)
            return recorder.error();
        audio = std::move(*recorder);
    }

    const QFileInfo movie(options.moviePath);
    if (!movie.dir().exists())
        return Error {QStringLiteral("Can't write the movie “%1”: its folder doesn't exist.").arg(options.moviePath)};
    // From here on a failure removes the file again (the destructor).
    if (std::optional<Error> failed = createFile())
        return failed;
    Expected<std::unique_ptr<MovieWriter>> opened = MovieWriter::open({options.moviePath, "mov", true});
    if (!opened)
        return opened.error();
    writer = std::move(*opened);
    const bool globalHeader = writer->wantsGlobalHeader();

    VideoEncoder::Settings settings;
    settings.size = output;
    settings.framesPerSecond = kFramesPerSecond;
    settings.crf = kCrf;
    settings.preset = preset;
    settings.keyInterval = kKeyFrameSeconds * kFramesPerSecond;
    settings.globalHeader = globalHeader;
    Expected<std::unique_ptr<VideoEncoder>> encoder = VideoEncoder::open(settings);
    if (!encoder)
        return encoder.error();
    video = std::move(*encoder);
    Expected<int> added = writer->addStream(video->context());
    if (!added)
        return added.error();
    videoStream = *added;

    if (audio) {
        Expected<std::unique_ptr<AudioEncoder>> soundEncoder = AudioEncoder::open(160000, globalHeader);
        if (!soundEncoder)
            return soundEncoder.error();
        sound = std::move(*soundEncoder);
        Expected<int> soundAdded = writer->addStream(sound->context());
        if (!soundAdded)
            return soundAdded.error();
        soundStream = *soundAdded;
    }
    return std::nullopt;
}

CaptureSession::Made CaptureSession::create(const Options &options, const QByteArray &display, const QByteArray &preset)
{
    Expected<std::unique_ptr<Impl>> d = Impl::plan(options, display);
    if (!d)
        return d.error();
    if (std::optional<Error> failed = (*d)->open(preset))
        return *failed;
    return std::unique_ptr<CaptureSession>(new CaptureSession(std::move(*d)));
}

void CaptureSession::create(const Options &options, const QObject *context, std::function<void(Made)> done)
{
    Expected<std::unique_ptr<Impl>> planned = Impl::plan(options, {});
    if (!planned) {
        done(planned.error());
        return;
    }
    // Both travel through the pool thread but are only read on the main thread (the guard) or handed from
    // one thread to the other (the session's parts, dropped on the main thread when nobody takes them).
    const auto guard = std::make_shared<QPointer<const QObject>>(context);
    auto d = std::make_shared<std::unique_ptr<Impl>>(std::move(*planned));
    QThreadPool::globalInstance()->start(
        [guard, d, done]() mutable {
            const std::optional<Error> failed = (*d)->open(kPreset);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, d = std::move(d), done, failed] {
                    if (!*guard)
                        return;
                    if (failed)
                        done(*failed);
                    else
                        done(std::unique_ptr<CaptureSession>(new CaptureSession(std::move(*d))));
                },
                Qt::QueuedConnection);
        },
        kPreparePriority);
}

CaptureSession::CaptureSession(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
    d->session = this;
}

CaptureSession::~CaptureSession()
{
    // An ended session has joined its threads; what is left to close (the encoders with their own threads,
    // the sound server's connection) is closed on a pool thread, so that the interface doesn't wait for it.
    // One that still runs is finished here, movie and all.
    if (d->phase == Impl::Phase::Ended)
        QThreadPool::globalInstance()->start([impl = std::shared_ptr<Impl>(std::move(d))] { });
}

QSize CaptureSession::videoSize() const
{
    return d->output;
}

void CaptureSession::setFinishDelay(double seconds)
{
    s_finishDelay = seconds;
}

CaptureSession::Statistics CaptureSession::statistics() const
{
    return {d->framesGrabbed.load(), d->framesWritten.load(), d->framesDropped.load(), d->framesLate.load(),
        d->encodeSeconds.load(), d->secondsWritten.load(), d->grabCpu.load(), d->convertCpu.load(),
        d->encodeCpu.load()};
}

void CaptureSession::start()
{
    if (d->phase != Impl::Phase::Ready)
        return;
    d->phase = Impl::Phase::Starting;
    d->grabThread = std::thread([impl = d.get()] { impl->grabLoop(); });
    d->writerThread = std::thread([impl = d.get()] { impl->writeLoop(); });
}

void CaptureSession::stop()
{
    switch (d->phase) {
    case Impl::Phase::Ready:
        qCCritical(lcScreenRecording) << "stopCapture: the recording has not started";
        return;
    case Impl::Phase::Stopping:
    case Impl::Phase::Ended:
        qCCritical(lcScreenRecording) << "stopCapture: the recording has already stopped";
        return;
    case Impl::Phase::Starting:
    case Impl::Phase::Running:
        break;
    }
    d->phase = Impl::Phase::Stopping;
    d->stopRequested = true;
    d->changed.notify_all();
}

void CaptureSession::pictureStarted(double firstFrameTime)
{
    qCInfo(lcScreenRecording) << "Recording output started";
    d->pictureCame = true;
    if (d->phase == Impl::Phase::Starting)
        d->phase = Impl::Phase::Running;
    if (d->phase != Impl::Phase::Ended)
        Q_EMIT started(firstFrameTime);
}

void CaptureSession::streamStopped(const Error &error)
{
    qCCritical(lcScreenRecording).noquote() << QStringLiteral("Stream stopped: %1").arg(error.message);
    if (!d->streamError) {
        d->streamError = error;
        d->streamErrorTime = SystemClock().now();
    }
}

void CaptureSession::writerDone(const std::optional<Error> &error)
{
    d->joinThreads();
    const bool heard = d->computerAudioHeard;
    if (error) {
        qCCritical(lcScreenRecording).noquote() << QStringLiteral("Recording output failed: %1").arg(error->message);
        end(End {error, heard});
    } else if (d->streamError) {
        // A picture that stopped coming ends the session a moment later; one that never came, at once.
        const double waited = SystemClock().now() - d->streamErrorTime;
        const int remaining = d->pictureCame ? std::max(0, int(kStreamStopDelayMs - waited * 1000)) : 0;
        QTimer::singleShot(remaining, this, [this, heard] { end(End {d->streamError, heard}); });
    } else {
        qCInfo(lcScreenRecording) << "Recording output finished";
        end(End {std::nullopt, heard});
    }
}

void CaptureSession::end(const End &end)
{
    if (d->phase == Impl::Phase::Ended)
        return;
    d->phase = Impl::Phase::Ended;
    Q_EMIT ended(end);
}

void CaptureSession::Impl::grabLoop()
{
    pthread_setname_np(pthread_self(), "zinnet-grab"); // for profilers and the capture benchmark
    Expected<std::unique_ptr<ScreenGrabber>> grabber = ScreenGrabber::open(display, grabArea, kFramesPerSecond);
    // Converted right after the grab, while the pixels are still in the cache and the grabber's shared
    // memory is handed back at once.
    const std::unique_ptr<YuvConverter> converter = YuvConverter::create(grabArea.size(), pixelFormat, output);
    if (!grabber) {
        post([error = grabber.error()](CaptureSession &s) { s.streamStopped(error); });
    } else if (!converter) {
        post([](CaptureSession &s) { s.streamStopped(Error {QStringLiteral("Can't convert the screen's pixels.")}); });
    } else {
        double cpu = threadCpu();
        std::optional<double> slot; // the time of the last picture's frame slot
        while (!stopRequested) {
            Expected<ScreenGrabber::Grab> grab = (*grabber)->grab();
            if (!grab) {
                post([error = grab.error()](CaptureSession &s) { s.streamStopped(error); });
                break;
            }
            ++framesGrabbed;
            // x11grab takes one picture for each slot of its frame clock, and after a late one catches up at
            // once: each picture takes the time of its slot, not the time its grab returned, whose delays (the
            // X server's copy, a thread woken late) would put two pictures in one slot and leave the one
            // before it empty. A slot is never later than its picture's grab, which keeps the count on the
            // quickest grabs (the first may have been slow) and the movie from running ahead of the recording.
            const double next = slot ? *slot + 1.0 / kFramesPerSecond : grab->time;
            slot = next > grab->time || grab->time - next > kSlotSlack ? grab->time : next;
            const double grabbed = threadCpu();
            grabCpu.fetch_add(grabbed - cpu);
            const double started = SystemClock().now();
            AvFramePtr frame = convert(*grab, *converter);
            encodeSeconds.fetch_add(SystemClock().now() - started);
            cpu = threadCpu();
            convertCpu.fetch_add(cpu - grabbed);
            if (!frame) {
                post([](CaptureSession &s) { s.streamStopped(Error {Ffmpeg::errorText(AVERROR(ENOMEM))}); });
                break;
            }
            const std::lock_guard lock(mutex);
            if (queue.size() >= std::size_t(kQueueDepth)) {
                spare.push_back(std::move(queue.front().frame));
                queue.pop_front();
                ++framesDropped;
            }
            queue.push_back({std::move(frame), *slot});
            changed.notify_all();
        }
    }
    const std::lock_guard lock(mutex);
    grabEnded = true;
    changed.notify_all();
}

AvFramePtr CaptureSession::Impl::convert(const ScreenGrabber::Grab &grab, const YuvConverter &converter)
{
    AvFramePtr frame;
    {
        const std::lock_guard lock(mutex);
        if (!spare.empty()) {
            frame = std::move(spare.back());
            spare.pop_back();
        }
    }
    if (!frame)
        frame = video->newFrame();
    if (!frame || av_frame_make_writable(frame.get()) < 0)
        return nullptr;
    converter.convert(grab.packet->data, frame.get());
    return frame;
}

void CaptureSession::Impl::writeLoop()
{
    pthread_setname_np(pthread_self(), "zinnet-write");
    std::optional<Error> error;
    bool headerWritten = false;
    const auto writeVideo = [this](AVPacket *packet) {
        ++framesWritten;
        packet->duration = 1;
        secondsWritten = std::max(secondsWritten.load(), double(packet->pts) / kFramesPerSecond);
        return writer->write(packet, videoStream);
    };
    for (;;) {
        std::optional<Picture> picture;
        {
            std::unique_lock lock(mutex);
            changed.wait_for(lock, std::chrono::milliseconds(10), [this] { return !queue.empty() || grabEnded; });
            if (!queue.empty()) {
                picture = std::move(queue.front());
                queue.pop_front();
            } else if (grabEnded) {
                break;
            }
        }
        if (picture) {
            if (!headerWritten) {
                firstFrameTime = picture->time;
                if (Expected<void> header = writer->writeHeader(); !header) {
                    error = header.error();
                    break;
                }
                headerWritten = true;
            }
            const long long pts = std::llround((picture->time - firstFrameTime) * kFramesPerSecond);
            if (pts <= lastPts) {
                ++framesDropped; // a late frame of a burst after a stall: its place is taken
                ++framesLate;
            } else {
                const double started = SystemClock().now();
                const double startedCpu = threadCpu();
                lastPts = pts;
                lastFrameTime = picture->time;
                Expected<void> sent = video->send(picture->frame.get(), pts, writeVideo);
                encodeSeconds.fetch_add(SystemClock().now() - started);
                encodeCpu.fetch_add(threadCpu() - startedCpu);
                if (!sent) {
                    error = sent.error();
                    break;
                }
                if (pts == 0)
                    post([time = firstFrameTime](CaptureSession &s) { s.pictureStarted(time); });
            }
            recycle(std::move(picture->frame));
        }
        if (headerWritten) {
            if (std::optional<Error> failed = writeSound(false)) {
                error = failed;
                break;
            }
        }
    }
    if (error)
        stopRequested = true; // the grab thread stops too

    if (headerWritten) {
        if (const double delay = s_finishDelay.load(); delay > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        // Finish what was written even after an error, so the movie plays up to where it stopped.
        const auto keep = [&error](Expected<void> step) {
            if (!step && !error)
                error = step.error();
        };
        keep(video->finish(writeVideo));
        if (sound) {
            if (std::optional<Error> failed = writeSound(true); failed && !error)
                error = failed;
            keep(sound->finish([this](AVPacket *packet) { return writer->write(packet, soundStream); }));
        }
        keep(writer->finish());
    }
    // The grab loop has ended, or ends after its current grab now that the stop is asked.
    stopRequested = true;
    grabThread.join();
    // Without a header the picture never came: the grab thread has said why.
    post([error](CaptureSession &s) { s.writerDone(error); });
}

std::optional<Error> CaptureSession::Impl::writeSound(bool toTheEnd)
{
    if (!sound)
        return std::nullopt;
    AudioRecorder::Source *computer = audio->computerAudio();
    AudioRecorder::Source *microphone = audio->microphone();
    const double end = lastFrameTime + 1.0 / kFramesPerSecond;
    mix.resize(kAudioBlock * TimedAudioBuffer::kChannels);
    part.resize(mix.size());
    for (;;) {
        const double blockStart = firstFrameTime + double(sound->samplesIn()) / TimedAudioBuffer::kSampleRate;
        const double blockEnd = blockStart + double(kAudioBlock) / TimedAudioBuffer::kSampleRate;
        if (blockStart >= end)
            return std::nullopt;
        // Until the end, sound is written no further than the picture, so that the muxer can interleave
        // and what a cut-off movie keeps has both.
        if (!toTheEnd && blockEnd > end)
            return std::nullopt;
        const auto covered = [blockEnd](AudioRecorder::Source *source) {
            return !source || source->lost() || source->buffer().end() >= blockEnd;
        };
        while (!(covered(computer) && covered(microphone)) && SystemClock().now() < blockEnd + kAudioWait) {
            if (!toTheEnd)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::fill(mix.begin(), mix.end(), 0.0f);
        for (AudioRecorder::Source *source : {computer, microphone}) {
            if (!source)
                continue;
            source->buffer().read(blockStart, part.data(), kAudioBlock);
            // The computer audio is judged on its own, before the microphone is mixed in.
            if (source == computer && !computerAudioHeard && blockStart - firstFrameTime < kHeardSeconds)
                computerAudioHeard = std::any_of(
                    part.begin(), part.end(), [](float sample) { return std::abs(sample) > kHeardLevel; });
            for (std::size_t i = 0; i < mix.size(); ++i)
                mix[i] += part[i];
        }
        for (float &sample : mix)
            sample = std::clamp(sample, -1.0f, 1.0f);
        Expected<void> pushed = sound->push(
            mix.data(), kAudioBlock, [this](AVPacket *packet) { return writer->write(packet, soundStream); });
        if (!pushed)
            return pushed.error();
    }
}
