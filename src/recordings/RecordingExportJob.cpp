// RecordingExportJob.cpp: the temporary file and its rename, the work of each format on the pool thread,
// and the hand-over of progress and outcome to the main thread.
#include "recordings/RecordingExportJob.h"

#include "base/Log.h"
#include "media/FrameMovieWriter.h"
#include "media/MovieReader.h"
#include "media/MovieRemux.h"
#include "recorder/RecordingTrack.h"
#include "recordings/FrameRenderer.h"
#include "recordings/GifMaker.h"
#include "recordings/RecordingInfo.h"
#include "recordings/RecordingLibrary.h"
#include "recordings/RenderPlan.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QThreadPool>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What the pool thread shares with the job; it outlives the job while the work runs.
struct RecordingExportJob::Work
{
    // Filled in by start before the pool thread is given the work; the thread only reads these
    // fields.
    RecordingFormat format = RecordingFormat::Mov;
    QString source;
    QString destination;
    CameraPath::Style style;
    QByteArray preset;
    // Atomic because the pool thread and the main thread each read and write these.
    std::atomic<bool> cancelled {false};
    std::atomic<double> progress {0};
    // Becomes null when the job is deleted, so results queued to the main thread afterwards find
    // no job.
    QPointer<RecordingExportJob> job; // main thread only
};

namespace {

// Handed to the reader's allowTime before every frame read.
constexpr double kReadAllowance = 30;

Error systemError(int code)
{
    return Error {QString::fromLocal8Bit(std::strerror(code))};
}

// Creates the hidden temporary file ".<name>.<random>.part" beside `destination` (the library's scan skips
// hidden files) with the permissions a new file gets; gives its path.
Expected<QByteArray> createTemporary(const QFileInfo &destination)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Tries up to 100 random names. O_EXCL fails on a name that already exists, so a collision
    // tries another, while any other error ends at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray random(8, 'x');
        for (char &c : random)
            c = kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))];
        const QByteArray path
            = QFile::encodeName(destination.absolutePath() + QStringLiteral("/.") + destination.fileName()) + '.'
            + random + ".part";
        // Mode 0666 is reduced by the process umask, giving the permissions a new file normally
        // gets.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            return systemError(errno);
    }
    // All 100 names were already taken.
    return systemError(EEXIST);
}

// Runs `fn` on the main thread, after what is already queued there.
template <class Fn> void onMain(Fn fn)
{
    // Queued on the application object, so `fn` runs in the main thread's event loop after pending
    // events, even when called from the main thread.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

// The clip or the zoomed copy: every output frame drawn through the plan from the frame on screen at its
// time, encoded, with the sound copied unchanged.
Expected<void> renderMovie(MovieReader &reader, const QString &source, const QString &path, const RenderPlan &plan,
    double duration, const QByteArray &preset, const std::atomic<bool> &cancelled, std::atomic<double> &progress)
{
    FrameMovieWriter::Settings settings;
    settings.path = path;
    settings.size = plan.outputSize();
    settings.framesPerSecond = plan.frameRate();
    settings.crf = RecordingExportJob::kQuality;
    settings.preset = preset;
    settings.soundSource = source;
    Expected<std::unique_ptr<FrameMovieWriter>> writer = FrameMovieWriter::open(settings);
    if (!writer)
        return writer.error();

    const double rate = plan.frameRate();
    // 2.5 s at 30 fps gives ceil(75 − 1e-6) = 75 frames. The epsilon keeps an exact multiple from
    // gaining an extra frame, and there is always at least 1 frame.
    const long long count = std::max(1LL, (long long)(std::ceil(duration * rate - 1e-6)));
    std::optional<MovieReader::VideoFrame> onScreen;
    std::optional<MovieReader::VideoFrame> next;
    bool ended = false;
    for (long long k = 0; k < count; ++k) {
        const double time = double(k) / rate;
        // Reads ahead until `next` lies past the output time, so onScreen holds the last frame at
        // or before it. With source frames at 0, 0.04 and 0.08 and an output time of 0.05,
        // onScreen is at 0.04 and next is at 0.08.
        while (!ended && (!next || next->time <= time + 1e-6)) {
            if (cancelled.load())
                return {};
            if (next)
                onScreen = std::move(next);
            reader.allowTime(kReadAllowance);
            next = reader.nextVideoFrame();
            ended = !next;
        }
        if (cancelled.load())
            return {};
        // Before the first source frame is reached, that first frame is used; after the source
        // ends, onScreen keeps the last frame, repeated.
        const MovieReader::VideoFrame *frame = onScreen ? &*onScreen : next ? &*next : nullptr;
        if (!frame)
            return CameraPath::noVideoError();
        if (Expected<void> added = (*writer)->add(FrameRenderer::render(frame->image, plan, time)); !added)
            return added;
        // Capped at 0.99; finish reports 1.0 only when the job succeeds.
        progress.store(double(k + 1) / double(count) * 0.99);
    }
    return (*writer)->finish();
}

// Makes the format's file at `path`.
Expected<void> produce(RecordingFormat format, const QString &source, const QString &path,
    const CameraPath::Style &style, const QByteArray &preset, const std::atomic<bool> &cancelled, std::atomic<double> &progress,
    const std::function<void(double)> &gifProgress)
{
    switch (format) {
    case RecordingFormat::Mov:
        // run never calls produce for Mov; reaching here falls through to the unsupported error.
        break; // copied by the library, see run()
    case RecordingFormat::Mp4:
        // The remux writes into the shared progress, which the timer polls; the GIF maker reports
        // through its callback instead.
        return MovieRemux::remux(source, path, "mp4", cancelled, progress);
    case RecordingFormat::Gif:
        return GifMaker::make(source, path, cancelled, gifProgress);
    case RecordingFormat::Clip:
    case RecordingFormat::Zoom: {
        const std::unique_ptr<MovieReader> reader = MovieReader::open(source);
        if (!reader)
            return CameraPath::noVideoError();
        const Expected<RenderPlan::Source> movie = RecordingInfo::renderSource(*reader);
        if (!movie)
            return movie.error();
        const std::optional<RecordingTrack> track = RecordingTrack::readBeside(source);
        const RenderPlan plan = format == RecordingFormat::Clip ? RenderPlan::clip(*movie, track)
                                                                : RenderPlan::zoom(*movie, track, style);
        return renderMovie(*reader, source, path, plan, movie->duration, preset, cancelled, progress);
    }
    }
    return RecordingExportJob::unsupportedError();
}

} // namespace

RecordingExportJob::RecordingExportJob(RecordingFormat format, const QString &source, const QString &destination,
    Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_format(format)
    , m_source(source)
    , m_destination(destination)
    , m_scheduler(scheduler)
    , m_work(std::make_shared<Work>())
{
}

RecordingExportJob::~RecordingExportJob()
{
    // The work may still be running on the pool, keeping Work alive through its shared pointer;
    // setting the flag makes it stop early.
    m_work->cancelled.store(true);
    m_scheduler.cancel(m_progressTimer);
}

bool RecordingExportJob::isCancelled() const
{
    return m_work->cancelled.load();
}

Error RecordingExportJob::unsupportedError()
{
    return Error {QStringLiteral("This recording can't be saved in that format.")};
}

Error RecordingExportJob::failedError()
{
    return Error {QStringLiteral("The export failed.")};
}

void RecordingExportJob::start()
{
    // A job runs at most once; later calls do nothing.
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    const std::shared_ptr<Work> work = m_work;
    work->format = m_format;
    work->source = m_source;
    work->destination = m_destination;
    // The zoom style and preset are read here, so changes after start don't reach the work.
    work->style = zoomStyle.value_or(CameraPath::Style::clicks(CameraPath::Style::kDefaultLevel));
    work->preset = encoderPreset;
    work->job = this;
    // Polling only for the formats that write into work->progress; the GIF path pushes its own
    // progress.
    if (m_format == RecordingFormat::Mp4 || m_format == RecordingFormat::Clip || m_format == RecordingFormat::Zoom)
        m_progressTimer = m_scheduler.after(kProgressInterval, this, [this] { reportProgress(); });
    // The task holds its own reference to Work, so the job can be destroyed while it runs.
    QThreadPool::globalInstance()->start([work] { run(work); });
}

void RecordingExportJob::run(const std::shared_ptr<Work> &work)
{
    // Each GIF frame's progress is handed to the main thread as it comes.
    const auto gifProgress = [work](double value) {
        onMain([work, value] {
            // A value arriving after the job is gone, finished or cancelled is dropped.
            if (work->job && work->job->m_running && !work->cancelled.load() && work->job->onProgress)
                work->job->onProgress(value);
        });
    };
    Ending ending = Ending::Success;
    Error error;
    const QFileInfo target(work->destination);
    const QByteArray destinationName = QFile::encodeName(target.absoluteFilePath());
    struct stat from
    {
    };
    // Starts as an error, so only the branch that actually creates the temporary makes `temp`
    // valid and lets the production below run.
    Expected<QByteArray> temp = Error {};
    if (::stat(QFile::encodeName(work->source).constData(), &from) != 0) {
        ending = Ending::Failure;
        error = systemError(errno);
    } else if (RecordingLibrary::sameFile(work->source, work->destination)) {
        ending = Ending::Failure;
        error = Error {QStringLiteral("A recording can't be saved over itself.")};
    } else if (work->format == RecordingFormat::Mov) {
        // The library's copy already replaces the destination only once complete and brings the pointer
        // track along; a cancel before its end leaves the destination as it was.
        if (const Expected<void> copied = RecordingLibrary::copy(work->source, work->destination, &work->cancelled);
            !copied) {
            // A copy cut short by a cancel counts as cancelled, not as a failure.
            ending = work->cancelled.load() ? Ending::Cancelled : Ending::Failure;
            error = copied.error();
        }
    } else if (temp = createTemporary(target); !temp) {
        ending = Ending::Failure;
        error = temp.error();
    }
    if (temp) {
        const Expected<void> made = produce(work->format, work->source, QFile::decodeName(*temp), work->style,
            work->preset, work->cancelled, work->progress, gifProgress);
        // A cancel seen by the end of the work wins over whatever the work made of being cut short.
        if (work->cancelled.load()) {
            ending = Ending::Cancelled;
        } else if (!made) {
            ending = Ending::Failure;
            error = made.error();
        } else if (::rename(temp->constData(), destinationName.constData()) != 0) {
            ending = Ending::Failure;
            error = systemError(errno);
        }
        // Any outcome other than success removes the partial temporary file.
        if (ending != Ending::Success)
            ::unlink(temp->constData());
    }
    // The outcome is delivered on the main thread, with the error captured by value.
    onMain([work, ending, error] {
        if (work->job)
            work->job->finish(ending, error);
    });
}

void RecordingExportJob::cancel()
{
    m_work->cancelled.store(true);
}

void RecordingExportJob::reportProgress()
{
    // Cleared first because this wait has already fired.
    m_progressTimer = 0;
    if (!m_running)
        return;
    if (onProgress && !isCancelled())
        onProgress(m_work->progress.load());
    // Rescheduled every kProgressInterval until finish stops it.
    m_progressTimer = m_scheduler.after(kProgressInterval, this, [this] { reportProgress(); });
}

void RecordingExportJob::finish(Ending ending, const Error &error)
{
    // Ensures that only the first ending is reported.
    if (!m_running)
        return;
    m_running = false;
    m_scheduler.cancelAndClear(m_progressTimer);
    switch (ending) {
    case Ending::Cancelled:
        // No value means cancelled, which is distinct from an error.
        if (onFinish)
            onFinish(std::nullopt);
        return;
    case Ending::Failure:
        qCCritical(lcScreenRecording, "Export %s failed: %s", qPrintable(recordingFormatText(m_format)),
            qPrintable(error.message));
        if (onFinish)
            onFinish(Expected<QString>(error));
        return;
    case Ending::Success:
        // A final 1.0 is sent before the outcome, since the polled progress stops at 0.99.
        if (onProgress)
            onProgress(1.0);
        if (onFinish)
            onFinish(Expected<QString>(m_destination));
        return;
    }
}
