// CaptureSession.cpp: the grab thread, the writer thread (conversion, encoding, sound mixing, muxing) and
// their reports to the main thread.
#include "media/CaptureSession.h"

#include "base/Clock.h"
#include "base/Log.h"
#include "media/AudioEncoder.h"
#include "media/AudioRecorder.h"
#include "media/MovieWriter.h"
#include "media/ScreenGrabber.h"
#include "media/VideoEncoder.h"
#include "media/YuvConverter.h"
#include "platform/ScreenScaling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <ctime>

namespace {

// CPU seconds the calling thread has used.
double threadCpu()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The sound is mixed and encoded in blocks of this many frames.
constexpr std::size_t kAudioBlock = 1024;
// How long a span of sound waits for a source that has not delivered it yet before it is taken as silence.
constexpr double kAudioWait = 0.5;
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
    QTimer watchdog;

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
    void joinThreads()
    {
        stopRequested = true;
        changed.notify_all();
        if (grabThread.joinable())
            grabThread.join();
        if (writerThread.joinable())
            writerThread.join();
    }
};

Expected<std::unique_ptr<CaptureSession>> CaptureSession::create(
    const Options &options, const QByteArray &display, const QByteArray &preset)
{
    auto d = std::make_unique<Impl>();
    d->options = options;
    d->display = display;
    const Placement placement = place(options.area);
    if (placement.physical.isEmpty())
        return Error {QStringLiteral("The area to record is not on a screen.")};
    d->output = outputSize(options.area.size(), placement.scale);
    d->grabArea = grabRect(placement.physical, placement.screen, d->output);

    // Opening the grab now tells at once whether the display and the area can be filmed; the grab that
    // films is opened when the recording starts, so that its frame clock starts then.
    Expected<std::unique_ptr<ScreenGrabber>> grabber = ScreenGrabber::open(display, d->grabArea, kFramesPerSecond);
    if (!grabber)
        return grabber.error();
    d->pixelFormat = (*grabber)->pixelFormat();
    grabber = Error {};

    if (options.computerAudio || !options.microphone.isEmpty()) {
        Expected<std::unique_ptr<AudioRecorder>> audio = AudioRecorder::open(options.computerAudio, options.microphone);
        if (!audio)
            return audio.error();
        d->audio = std::move(*audio);
    }

    const QFileInfo movie(options.moviePath);
    if (!movie.dir().exists())
        return Error {QStringLiteral("Can't write the movie “%1”: its folder doesn't exist.").arg(options.moviePath)};
    Expected<std::unique_ptr<MovieWriter>> writer = MovieWriter::open({options.moviePath, "mov", true});
    if (!writer)
        return writer.error();
    d->writer = std::move(*writer);
    const bool globalHeader = d->writer->wantsGlobalHeader();

    VideoEncoder::Settings video;
    video.size = d->output;
    video.framesPerSecond = kFramesPerSecond;
    video.crf = kCrf;
    video.preset = preset;
    video.keyInterval = kKeyFrameSeconds * kFramesPerSecond;
    video.globalHeader = globalHeader;
    Expected<std::unique_ptr<VideoEncoder>> encoder = VideoEncoder::open(video);
    if (!encoder)
        return encoder.error();
    d->video = std::move(*encoder);
    Expected<int> videoStream = d->writer->addStream(d->video->context());
    if (!videoStream)
        return videoStream.error();
    d->videoStream = *videoStream;

    if (d->audio) {
        Expected<std::unique_ptr<AudioEncoder>> sound = AudioEncoder::open(160000, globalHeader);
        if (!sound)
            return sound.error();
        d->sound = std::move(*sound);
        Expected<int> soundStream = d->writer->addStream(d->sound->context());
        if (!soundStream)
            return soundStream.error();
        d->soundStream = *soundStream;
    }
    return std::unique_ptr<CaptureSession>(new CaptureSession(std::move(d)));
}

CaptureSession::CaptureSession(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
    d->session = this;
    d->watchdog.setSingleShot(true);
    d->watchdog.setInterval(kFinishTimeoutMs);
    connect(&d->watchdog, &QTimer::timeout, this, [this] {
        const Error error {
            QStringLiteral("The movie wasn't finished within %1 seconds of the stop.").arg(kFinishTimeoutMs / 1000)};
        qCCritical(lcScreenRecording).noquote() << QStringLiteral("Recording output failed: %1").arg(error.message);
        end(End {error, false});
    });
}

CaptureSession::~CaptureSession()
{
    // A session let go while it runs still finishes its movie: the writer drains and writes the trailer.
    d->joinThreads();
    const bool started = d->writer && d->writer->headerWritten();
    d->writer.reset();
    if (!started)
        QFile::remove(d->options.moviePath);
}

QSize CaptureSession::videoSize() const
{
    return d->output;
}

CaptureSession::Statistics CaptureSession::statistics() const
{
    return {d->framesGrabbed.load(), d->framesWritten.load(), d->framesDropped.load(), d->encodeSeconds.load(),
        d->secondsWritten.load(), d->grabCpu.load(), d->convertCpu.load(), d->encodeCpu.load()};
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
    d->watchdog.start();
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
    d->watchdog.stop();
    Q_EMIT ended(end);
}

void CaptureSession::Impl::grabLoop()
{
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
        while (!stopRequested) {
            Expected<ScreenGrabber::Grab> grab = (*grabber)->grab();
            if (!grab) {
                post([error = grab.error()](CaptureSession &s) { s.streamStopped(error); });
                break;
            }
            ++framesGrabbed;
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
            queue.push_back({std::move(frame), grab->time});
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
