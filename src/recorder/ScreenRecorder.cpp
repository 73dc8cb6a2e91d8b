// ScreenRecorder.cpp: the recorder engine's state machine, its file names and what becomes of each movie.
#include "recorder/ScreenRecorder.h"

#include "base/Log.h"
#include "platform/Trash.h"
#include "recorder/RecorderAutomation.h"
#include "recorder/RecordingTrackRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// A QPointer, and the destructor also clears it when this instance is the installed one, so
// shared() never returns a destroyed recorder.
QPointer<ScreenRecorder> s_shared;

// How long a first frame's grab time may lie before the moment its answer arrives and still count as the
// recording's start; anything else (another clock, a fake) counts from the answer.
constexpr double kStartSlack = 10.0;

// Runs the callbacks in list order and skips empty ones.
void runAll(std::vector<std::function<void()>> &callbacks)
{
    for (const std::function<void()> &callback : callbacks)
        if (callback)
            callback();
}

} // namespace

ScreenRecorder::ScreenRecorder(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) { }

ScreenRecorder::~ScreenRecorder()
{
    m_scheduler.cancel(m_watchdog);
    if (s_shared == this)
        s_shared = nullptr;
}

ScreenRecorder *ScreenRecorder::shared()
{
    return s_shared.data();
}

void ScreenRecorder::setShared(ScreenRecorder *recorder)
{
    s_shared = recorder;
}

// Only NoDisplay has its own text; Cancelled, and any other value, falls through to the
// cancellation message.
Error ScreenRecorder::error(RecorderError error)
{
    switch (error) {
    case RecorderError::NoDisplay:
        return Error{QStringLiteral("Zinnet couldn't find the display to record.")};
    case RecorderError::Cancelled:
        break;
    }
    return Error{QStringLiteral("The recording was cancelled.")};
}

// Only a recording that has reached the Recording state has a start time; Starting and Stopping
// give none.
std::optional<double> ScreenRecorder::startedAt() const
{
    if (m_state != State::Recording)
        return std::nullopt;
    return m_recordingSince;
}

// Listeners hear stateChanged only on a real change of state.
void ScreenRecorder::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

// Ignored, without calling `completion`, unless the engine is Idle.
void ScreenRecorder::prepare(const Options &options, PrepareCompletion completion)
{
    if (m_state != State::Idle)
        return;
    m_usesMicrophone = options.microphoneID.has_value();
    m_statsOptions = options;
    m_systemAudio = options.systemAudio;
    m_discardOnStop = false;
    setState(State::Preparing);
    if (RecorderAutomation *automation = RecorderAutomation::shared())
        automation->setZinnetRecording(true);
    if (hideOwnWindows)
        hideOwnWindows(true);

    // The screens are read on the next turn so that a reset in between is a real cancel, as with any
    // answer that takes its time.
    const std::uint64_t tag = ++m_preparation;
    // Suppose prepare takes tag 1, a reset follows, and a second prepare takes tag 2 before this
    // turn. The first call then sees 1 ≠ 2 and reports Cancelled without resetting, so the second
    // one builds undisturbed.
    m_scheduler.after(0, this, [this, tag, options, completion] {
        const bool current = tag == m_preparation;
        const std::optional<Error> failure = current ? build(options) : error(RecorderError::Cancelled);
        // A stale answer leaves a newer preparation alone.
        if (failure && current)
            reset();
        if (completion)
            completion(failure);
    });
}

std::optional<Error> ScreenRecorder::build(const Options &options)
{
    if (m_state != State::Preparing)
        return error(RecorderError::Cancelled);
    // The target display is chosen by id; when no screen has that id, the first screen is filmed
    // instead.
    const QList<Display> screens = displays ? displays() : QList<Display>();
    if (screens.isEmpty())
        return error(RecorderError::NoDisplay);
    const auto match = std::find_if(screens.begin(), screens.end(),
        [&](const Display &display) { return display.id == options.target.display; });
    const Display display = match != screens.end() ? *match : screens.first();
    const QRect rect = captureRect(options.target, display.frame);

    const QString folder = recordingsFolder ? recordingsFolder() : QString();
    if (!folder.isEmpty())
        QDir().mkpath(folder); // a failure shows when the movie can't be created
    const QString path = newFilePath(folder, wallNow ? wallNow() : QDateTime::currentDateTime());

    // Without a session factory, or with one that answers a null session, the start fails with the
    // generic start message.
    if (!createSession)
        return Error{QString::fromLatin1(kStartFailed)};
    RecordingSession::Options sessionOptions;
    sessionOptions.area = QRectF(rect);
    sessionOptions.computerAudio = options.systemAudio;
    sessionOptions.microphone = options.microphoneID.value_or(QString());
    sessionOptions.moviePath = path;
    Expected<std::unique_ptr<RecordingSession>> made = createSession(sessionOptions);
    if (!made)
        return made.error();
    if (!*made)
        return Error{QString::fromLatin1(kStartFailed)};

    m_session = std::move(*made);
    m_url = path;
    RecordingSession *session = m_session.get();
    // Answers of a session that is no longer the current one are dropped.
    connect(session, &RecordingSession::started, this, [this, session](double firstFrameTime) {
        if (session == m_session.get())
            sessionStarted(firstFrameTime);
    });
    connect(session, &RecordingSession::ended, this, [this, session](const RecordingSession::End &end) {
        if (session == m_session.get())
            sessionEnded(end);
    });

    const QSize video = session->videoSize();
    RecordingTrack::Capture capture;
    capture.display = display.id;
    capture.rect = QRectF(rect);
    // Video pixels per point: a 2880-pixel-wide movie of a 1440-point rectangle gives 2.0. The max
    // keeps a zero-width rectangle from dividing by zero.
    capture.scale = video.width() / std::max(double(rect.width()), 1.0);
    capture.videoWidth = video.width();
    capture.videoHeight = video.height();
    m_capture = capture;

    setState(State::Ready);
    qCInfo(lcScreenRecording, "Ready to record display %u to %s", display.id, qUtf8Printable(QFileInfo(path).fileName()));
    return std::nullopt;
}

void ScreenRecorder::start()
{
    // Only a prepared engine with a session can start; a call in any other state does nothing.
    if (m_state != State::Ready || !m_session)
        return;
    setState(State::Starting);
    m_session->start();
}

void ScreenRecorder::sessionStarted(double firstFrameTime)
{
    // A stop requested meanwhile: the sampler never runs for this session.
    if (m_state != State::Starting)
        return;
    const double now = m_scheduler.now();
    // For example, with now at 100, a grab time of 95 is used as the start, while 80, 101 or NaN
    // fall back to 100.
    const bool plausible = std::isfinite(firstFrameTime) && firstFrameTime <= now && firstFrameTime > now - kStartSlack;
    m_recordingSince = plausible ? firstFrameTime : now;
    m_reachedRecording = true;
    // The pointer sampler starts only when one is installed and the capture geometry is known, and
    // it shares the movie's time 0.
    if (RecordingTrackRecorder *sampler = RecordingTrackRecorder::shared(); sampler && m_capture)
        sampler->start(*m_capture, m_recordingSince);
    setState(State::Recording);
}

void ScreenRecorder::stop(bool discard)
{
    if (!m_session)
        return;
    switch (m_state) {
    case State::Starting:
    case State::Recording: {
        // The discard choice is stored now and read only when the session ends.
        m_discardOnStop = discard;
        setState(State::Stopping);
        RecordingSession *session = m_session.get();
        // A session that never answers the stop still ends, with an error, so the movie is not taken for
        // a finished one.
        m_watchdog = m_scheduler.after(kStopTimeout, this, [this, session] {
            m_watchdog = 0;
            if (session != m_session.get())
                return;
            qCCritical(lcScreenRecording, "The capture didn't finish the movie within %g seconds of the stop", kStopTimeout);
            RecordingSession::End end;
            end.error = Error{QStringLiteral("The movie wasn't finished within %1 seconds of the stop.").arg(kStopTimeout)};
            sessionEnded(end);
        });
        session->stop();
        break;
    }
    // No movie has been started yet, so the engine simply goes back to Idle.
    case State::Ready:
        reset();
        break;
    case State::Idle:
    case State::Preparing:
    case State::Stopping:
        break;
    }
}

void ScreenRecorder::dropSession()
{
    m_scheduler.cancelAndClear(m_watchdog);
    if (!m_session)
        return;
    // The session may be the one whose signal is being delivered: it goes once that has returned.
    RecordingSession *session = m_session.release();
    // Disconnecting first means no further signal of this session reaches the engine before it is
    // deleted.
    session->disconnect(this);
    session->deleteLater();
}

// Returns the engine to Idle. Any pointer track collected so far is stopped and thrown away,
// because its result is not kept.
void ScreenRecorder::reset()
{
    dropSession();
    m_url.clear();
    m_capture.reset();
    m_reachedRecording = false;
    m_usesMicrophone = false;
    if (RecorderAutomation *automation = RecorderAutomation::shared())
        automation->setZinnetRecording(false);
    if (hideOwnWindows)
        hideOwnWindows(false);
    if (RecordingTrackRecorder *sampler = RecordingTrackRecorder::shared())
        sampler->stop(std::nullopt, std::nullopt);
    setState(State::Idle);
}

void ScreenRecorder::sessionEnded(const RecordingSession::End &end)
{
    // Reached only with a current session; the watchdog already checks that its session is still
    // current.
    if (!m_session)
        return;
    // Taken now: a recording begun while an alert below is open appends callbacks of its own, which must
    // wait for its own end.
    std::vector<std::function<void()>> stopped;
    stopped.swap(whenStopped);

    // These are read before reset() clears the session, URL and flags below.
    const bool wasStarting = m_state == State::Starting;
    const bool discard = m_discardOnStop;
    const QString path = m_url;
    const bool hadStart = m_reachedRecording;
    const double seconds = hadStart ? std::max(0.0, m_scheduler.now() - m_recordingSince) : 0.0;
    const std::optional<Options> statsOptions = m_statsOptions;
    const std::optional<Error> &failure = end.error;

    std::optional<RecordingTrack> track;
    // A track exists only when the recording reached Recording; a session that failed while
    // starting leaves no track.
    if (RecordingTrackRecorder *sampler = RecordingTrackRecorder::shared(); sampler && hadStart)
        track = sampler->stop(path, seconds);
    reset();

    const QFileInfo file(path);
    // Zero when there is no path or the path is not a regular file, so both count as an empty
    // movie.
    const qint64 bytes = !path.isEmpty() && file.isFile() ? file.size() : 0;
    const QString name = file.fileName();

    // An empty movie is removed, and no onSaved follows. A failure during Starting is reported
    // with the start message, any later one as not saved.
    if (bytes < 1) {
        if (!path.isEmpty() && file.exists() && QFile::remove(path))
            qCInfo(lcScreenRecording, "Removed the empty movie %s", qUtf8Printable(name));
        if (failure)
            showError(QString::fromLatin1(wasStarting ? kStartFailed : kNotSaved), failure);
        runAll(stopped);
        return;
    }

    // A discarded movie goes to the trash without onSaved, and its track is never written.
    if (discard) {
        if (const Expected<void> moved = Trash::move(path)) {
            qCInfo(lcScreenRecording, "Discarded %s", qUtf8Printable(name));
        } else {
            const QString reason = moved.error().message;
            qCCritical(lcScreenRecording, "Couldn't move %s to the trash: %s", qUtf8Printable(name), qUtf8Printable(reason));
            showError(QString::fromLatin1(kTrashFailed), Error{QStringLiteral("%1: %2").arg(name, reason)});
        }
        runAll(stopped);
        return;
    }

    Saved saved;
    saved.url = path;
    saved.track = track;
    saved.systemAudio = m_systemAudio;
    saved.computerAudioHeard = end.computerAudioHeard;
    saved.microphone = statsOptions && statsOptions->microphoneID.has_value();
    // The check may answer later (it reads the file away from the interface), so what follows takes
    // everything it needs now.
    auto rest = std::make_shared<std::vector<std::function<void()>>>(std::move(stopped));
    const auto checked = [this, saved, name, bytes, hadStart, seconds, statsOptions, failure = end.error, rest](
                             MovieCheck check) {
        const QString &path = saved.url;
        // Only a definite answer throws a recording away: a movie that couldn't be checked in time is kept.
        if (check == MovieCheck::Undecided)
            qCWarning(lcScreenRecording, "%s could not be checked in time; it is kept", qUtf8Printable(name));
        // Only a definite "not a movie" trashes the file and reports it; onSaved is not called for
        // it.
        if (check == MovieCheck::NotAMovie) {
            qCCritical(lcScreenRecording, "%s is not a readable movie", qUtf8Printable(name));
            if (const Expected<void> moved = Trash::move(path); !moved)
                qCCritical(lcScreenRecording, "Couldn't move %s to the trash: %s", qUtf8Printable(name),
                    qUtf8Printable(moved.error().message));
            showError(QString::fromLatin1(kNotSaved),
                failure ? failure : std::optional<Error>(Error {QStringLiteral("The movie file can't be read.")}));
            runAll(*rest);
            saveFinished();
            return;
        }

        qCInfo(lcScreenRecording, "Saved %s (%lld bytes)", qUtf8Printable(name), static_cast<long long>(bytes));
        // Statistics are reported only for a recording that really started and whose options are
        // known.
        if (hadStart && statsOptions && onRecordingSaved)
            onRecordingSaved(seconds, statsOptions->target.area.has_value(), statsOptions->microphoneID.has_value());

        if (!saved.track) {
            finishKept(saved, failure, std::move(*rest));
            saveFinished();
            return;
        }
        // Listeners read the track file, so they hear of the movie once it is written.
        RecordingTrackRecorder::save(*saved.track, path, this, [this, saved, failure, rest] {
            finishKept(saved, failure, std::move(*rest));
            saveFinished();
        });
    };
    // The count is raised before checkMovie, so the saveFinished that `checked` calls always
    // balances it, even when `checked` runs before checkMovie returns.
    ++m_pendingSaves;
    if (checkMovie)
        checkMovie(path, this, checked);
    else
        checked(MovieCheck::Readable);
}

// Runs `then` at once when no save is pending; otherwise it waits for the last pending save to
// finish.
void ScreenRecorder::afterSaves(std::function<void()> then)
{
    if (m_pendingSaves > 0)
        m_afterSaves.push_back(std::move(then));
    else
        then();
}

void ScreenRecorder::saveFinished()
{
    // Only the finish that brings the count to zero releases the waiting callbacks; the list is
    // swapped out first, so a callback that queues another one waits for a later round.
    if (--m_pendingSaves > 0)
        return;
    std::vector<std::function<void()>> waiting;
    waiting.swap(m_afterSaves);
    runAll(waiting);
}

void ScreenRecorder::finishKept(const Saved &saved, const std::optional<Error> &failure,
    std::vector<std::function<void()>> stopped)
{
    if (onSaved)
        onSaved(saved);
    if (failure)
        showError(QString::fromLatin1(kStoppedEarly), failure);
    runAll(stopped);
}

QString ScreenRecorder::newFilePath(const QString &folder, const QDateTime &date)
{
    // The C locale keeps ASCII digits whatever the user's locale. The first candidate is base +
    // ".mov", then base + " 2.mov", base + " 3.mov", and so on, skipping any name whose movie or
    // track file exists.
    const QString base = QStringLiteral("Zinnet Recording ")
        + QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
    const QDir dir(folder);
    return RecordingTrack::firstFreeMoviePath([&](int n) {
        return dir.filePath(n == 1 ? base + QStringLiteral(".mov") : QStringLiteral("%1 %2.mov").arg(base).arg(n));
    });
}

// Shows "minutes:seconds" below an hour and "hours:minutes:seconds" from an hour on. For example,
// 65 gives "1:05", 3725.9 gives "1:02:05", and a negative value or NaN gives "0:00".
QString ScreenRecorder::elapsedText(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // The cap keeps the floor and the qint64 conversion within range for huge inputs.
    seconds = std::min(seconds, 1e15); // far beyond any recording, and still a whole number of qint64
    const qint64 whole = qint64(std::floor(seconds));
    const qint64 hours = whole / 3600;
    const qint64 minutes = whole / 60 % 60;
    const qint64 secs = whole % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(secs, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(secs, 2, 10, QLatin1Char('0'));
}

void ScreenRecorder::showError(const QString &message, const std::optional<Error> &error)
{
    const QString description = error ? error->message : QStringLiteral("(no error)");
    // The failure is always logged; an alert is shown only when a shared recorder exists and has
    // an alert handler.
    qCCritical(lcScreenRecording, "%s %s", qUtf8Printable(message), qUtf8Printable(description));
    ScreenRecorder *recorder = shared();
    if (!recorder || !recorder->alert)
        return;
    // An error that is missing or has empty text shows kNoErrorText instead.
    const QString text = error && !error->message.isEmpty() ? error->message : QString::fromLatin1(kNoErrorText);
    recorder->alert(message, text);
}

std::uint32_t ScreenRecorder::displayID(const QString &screenName, int index)
{
    // A screen with no name gets its index, raised to at least 1. A named screen gets the 32-bit
    // FNV-1a hash of its UTF-8 name, with 0 mapped to 1, so the result is never 0.
    if (screenName.isEmpty())
        return std::uint32_t(std::max(index, 1));
    std::uint32_t hash = 2166136261u;
    for (const char byte : screenName.toUtf8()) {
        hash ^= std::uint8_t(byte);
        hash *= 16777619u;
    }
    return hash == 0 ? 1 : hash;
}

QRect ScreenRecorder::captureRect(const Options::Target &target, const QRect &displayFrame)
{
    if (!target.area)
        return displayFrame;
    // The area is normalized, so a negative width or height still counts, then clipped to the
    // display. An area that lies wholly outside the display films the whole display.
    const QRectF clipped = target.area->normalized() & QRectF(displayFrame);
    if (clipped.isEmpty())
        return displayFrame;
    // Edges are rounded outward, so the whole chosen area is filmed. For example, the area (10.5,
    // 20.2, 100×50) gives left 10, top 20, right 111 and bottom 71, which is QRect(10, 20, 101,
    // 51).
    const int left = int(std::floor(clipped.left()));
    const int top = int(std::floor(clipped.top()));
    const int right = int(std::ceil(clipped.right()));
    const int bottom = int(std::ceil(clipped.bottom()));
    return QRect(left, top, right - left, bottom - top);
}
