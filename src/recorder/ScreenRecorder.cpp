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

QPointer<ScreenRecorder> s_shared;

// How long a first frame's grab time may lie before the moment its answer arrives and still count as the
// recording's start; anything else (another clock, a fake) counts from the answer.
constexpr double kStartSlack = 10.0;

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

std::optional<double> ScreenRecorder::startedAt() const
{
    if (m_state != State::Recording)
        return std::nullopt;
    return m_recordingSince;
}

bool ScreenRecorder::isWriting(const QString &path) const
{
    const auto same = [wanted = QDir::cleanPath(QFileInfo(path).absoluteFilePath())](const QString &movie) {
        return !movie.isEmpty() && QDir::cleanPath(QFileInfo(movie).absoluteFilePath()) == wanted;
    };
    return std::any_of(m_preparing.begin(), m_preparing.end(), same) || (m_session && same(m_url))
        || std::any_of(m_finishing.begin(), m_finishing.end(),
            [&same](const Finishing &finishing) { return same(finishing.ending.path); });
}

void ScreenRecorder::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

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
    const PrepareCompletion finish = [this, tag, completion](const std::optional<Error> &failure) {
        // A stale answer leaves a newer preparation alone.
        if (failure && tag == m_preparation)
            reset();
        if (completion)
            completion(failure);
    };
    m_scheduler.after(0, this, [this, tag, options, finish] {
        if (tag != m_preparation)
            finish(error(RecorderError::Cancelled));
        else
            build(options, tag, finish);
    });
}

void ScreenRecorder::build(const Options &options, std::uint64_t preparation, const PrepareCompletion &finish)
{
    if (m_state != State::Preparing) {
        finish(error(RecorderError::Cancelled));
        return;
    }
    const QList<Display> screens = displays ? displays() : QList<Display>();
    if (screens.isEmpty()) {
        finish(error(RecorderError::NoDisplay));
        return;
    }
    const auto match = std::find_if(screens.begin(), screens.end(),
        [&](const Display &display) { return display.id == options.target.display; });
    const Display display = match != screens.end() ? *match : screens.first();
    const QRect rect = captureRect(options.target, display.frame);

    const QString folder = recordingsFolder ? recordingsFolder() : QString();
    if (!folder.isEmpty())
        QDir().mkpath(folder); // a failure shows when the movie can't be created
    const QString path = newFilePath(folder, wallNow ? wallNow() : QDateTime::currentDateTime(), m_preparing);

    if (!createSession) {
        finish(Error{QString::fromLatin1(kStartFailed)});
        return;
    }
    RecordingSession::Options sessionOptions;
    sessionOptions.area = QRectF(rect);
    sessionOptions.computerAudio = options.systemAudio;
    sessionOptions.microphone = options.microphoneID.value_or(QString());
    sessionOptions.moviePath = path;
    m_preparing.append(path);
    createSession(sessionOptions, this,
        [this, preparation, finish, display, rect, path](Expected<std::unique_ptr<RecordingSession>> made) {
            m_preparing.removeOne(path);
            // Reset or begun again meanwhile: the session goes (and its movie file with it).
            if (preparation != m_preparation || m_state != State::Preparing) {
                finish(error(RecorderError::Cancelled));
            } else if (!made) {
                finish(made.error());
            } else if (!*made) {
                finish(Error{QString::fromLatin1(kStartFailed)});
            } else {
                adopt(std::move(*made), display, rect, path);
                finish(std::nullopt);
            }
        });
}

void ScreenRecorder::adopt(std::unique_ptr<RecordingSession> made, const Display &display, const QRect &rect,
    const QString &path)
{
    m_session = std::move(made);
    m_url = path;
    RecordingSession *session = m_session.get();
    // Answers of a session that is no longer the current one are dropped.
    connect(session, &RecordingSession::started, this, [this, session](double firstFrameTime) {
        if (session == m_session.get())
            sessionStarted(firstFrameTime);
    });
    connect(session, &RecordingSession::ended, this,
        [this, session](const RecordingSession::End &end) { sessionEnded(session, end); });

    const QSize video = session->videoSize();
    RecordingTrack::Capture capture;
    capture.display = display.id;
    capture.rect = QRectF(rect);
    capture.scale = video.width() / std::max(double(rect.width()), 1.0);
    capture.videoWidth = video.width();
    capture.videoHeight = video.height();
    m_capture = capture;

    setState(State::Ready);
    qCInfo(lcScreenRecording, "Ready to record display %u to %s", display.id, qUtf8Printable(QFileInfo(path).fileName()));
}

void ScreenRecorder::start()
{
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
    const bool plausible = std::isfinite(firstFrameTime) && firstFrameTime <= now && firstFrameTime > now - kStartSlack;
    m_recordingSince = plausible ? firstFrameTime : now;
    m_reachedRecording = true;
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
        m_discardOnStop = discard;
        // The recording ends here: what the pointer does while the movie is being finished is not in it.
        m_stoppedAt = m_scheduler.now();
        if (RecordingTrackRecorder *sampler = RecordingTrackRecorder::shared(); sampler && m_reachedRecording)
            m_track = sampler->stop(m_url, std::max(0.0, m_stoppedAt - m_recordingSince));
        setState(State::Stopping);
        RecordingSession *session = m_session.get();
        m_watchdog = m_scheduler.after(kStopTimeout, this, [this, session] {
            m_watchdog = 0;
            if (session == m_session.get())
                stopWaiting();
        });
        session->stop();
        break;
    }
    case State::Ready:
        reset();
        break;
    case State::Idle:
    case State::Preparing:
    case State::Stopping:
        break;
    }
}

void ScreenRecorder::stopWaiting()
{
    qCWarning(lcScreenRecording,
        "The capture hasn't finished the movie within %g seconds of the stop; it is dealt with once it is finished",
        kStopTimeout);
    // The session stays, with what deciding its movie's fate needs, until it says how the movie ended.
    Finishing finishing;
    finishing.session = std::move(m_session);
    finishing.ending = letGo();
    m_finishing.push_back(std::move(finishing));
    ++m_pendingSaves;
}

void ScreenRecorder::dropSession()
{
    m_scheduler.cancelAndClear(m_watchdog);
    if (!m_session)
        return;
    // The session may be the one whose signal is being delivered: it goes once that has returned.
    RecordingSession *session = m_session.release();
    session->disconnect(this);
    session->deleteLater();
}

void ScreenRecorder::reset()
{
    dropSession();
    m_url.clear();
    m_capture.reset();
    m_track.reset();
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

void ScreenRecorder::sessionEnded(RecordingSession *session, const RecordingSession::End &end)
{
    if (session == m_session.get()) {
        decide(letGo(), end);
        return;
    }
    const auto finishing = std::find_if(m_finishing.begin(), m_finishing.end(),
        [session](const Finishing &each) { return each.session.get() == session; });
    if (finishing == m_finishing.end())
        return;
    Ending ending = std::move(finishing->ending);
    // The session may be the one whose signal is being delivered: it goes once that has returned.
    RecordingSession *ended = finishing->session.release();
    m_finishing.erase(finishing);
    ended->disconnect(this);
    ended->deleteLater();
    decide(std::move(ending), end);
    saveFinished();
}

ScreenRecorder::Ending ScreenRecorder::letGo()
{
    Ending ending;
    // Taken now: a recording begun while an alert below is open appends callbacks of its own, which must
    // wait for its own end.
    ending.stopped.swap(whenStopped);
    ending.wasStarting = m_state == State::Starting;
    ending.discard = m_discardOnStop;
    ending.path = m_url;
    ending.hadStart = m_reachedRecording;
    const double until = m_state == State::Stopping ? m_stoppedAt : m_scheduler.now();
    ending.seconds = ending.hadStart ? std::max(0.0, until - m_recordingSince) : 0.0;
    ending.statsOptions = m_statsOptions;
    ending.systemAudio = m_systemAudio;
    ending.track = std::move(m_track);
    if (RecordingTrackRecorder *sampler = RecordingTrackRecorder::shared(); sampler && !ending.track && ending.hadStart)
        ending.track = sampler->stop(ending.path, ending.seconds);
    reset();
    return ending;
}

void ScreenRecorder::decide(Ending ending, const RecordingSession::End &end)
{
    const QString path = ending.path;
    const bool hadStart = ending.hadStart;
    const double seconds = ending.seconds;
    const std::optional<Options> statsOptions = ending.statsOptions;
    const std::optional<Error> &failure = end.error;
    const std::optional<RecordingTrack> &track = ending.track;
    std::vector<std::function<void()>> stopped = std::move(ending.stopped);

    const QFileInfo file(path);
    const qint64 bytes = !path.isEmpty() && file.isFile() ? file.size() : 0;
    const QString name = file.fileName();

    if (bytes < 1) {
        if (!path.isEmpty() && file.exists() && QFile::remove(path))
            qCInfo(lcScreenRecording, "Removed the empty movie %s", qUtf8Printable(name));
        if (failure)
            showError(QString::fromLatin1(ending.wasStarting ? kStartFailed : kNotSaved), failure);
        runAll(stopped);
        return;
    }

    if (ending.discard) {
        // The pointer track goes with its movie, so that a movie taken back out of the trash still has it:
        // written beside it, then moved after it.
        auto rest = std::make_shared<std::vector<std::function<void()>>>(std::move(stopped));
        const auto discard = [this, path, name, rest] {
            if (const Expected<void> moved = Trash::move(path)) {
                const QString trackPath = RecordingTrack::trackPath(path);
                if (QFileInfo::exists(trackPath)) {
                    if (const Expected<void> trackMoved = Trash::move(trackPath); !trackMoved)
                        qCCritical(lcScreenRecording, "Couldn't move %s to the trash: %s",
                            qUtf8Printable(QFileInfo(trackPath).fileName()), qUtf8Printable(trackMoved.error().message));
                }
                qCInfo(lcScreenRecording, "Discarded %s", qUtf8Printable(name));
            } else {
                const QString reason = moved.error().message;
                qCCritical(lcScreenRecording, "Couldn't move %s to the trash: %s", qUtf8Printable(name), qUtf8Printable(reason));
                showError(QString::fromLatin1(kTrashFailed), Error{QStringLiteral("%1: %2").arg(name, reason)});
            }
            runAll(*rest);
            saveFinished();
        };
        ++m_pendingSaves;
        if (track)
            RecordingTrackRecorder::save(*track, path, this, discard);
        else
            discard();
        return;
    }

    Saved saved;
    saved.url = path;
    saved.track = track;
    saved.systemAudio = ending.systemAudio;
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
    ++m_pendingSaves;
    if (checkMovie)
        checkMovie(path, this, checked);
    else
        checked(MovieCheck::Readable);
}

void ScreenRecorder::afterSaves(std::function<void()> then)
{
    if (m_pendingSaves > 0)
        m_afterSaves.push_back(std::move(then));
    else
        then();
}

void ScreenRecorder::saveFinished()
{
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

QString ScreenRecorder::newFilePath(const QString &folder, const QDateTime &date, const QStringList &reserved)
{
    const QString base = QStringLiteral("Zinnet Recording ")
        + QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
    const QDir dir(folder);
    const auto name = [&](int n) {
        return dir.filePath(n == 1 ? base + QStringLiteral(".mov") : QStringLiteral("%1 %2.mov").arg(base).arg(n));
    };
    // The n-th name that is not reserved.
    return RecordingTrack::firstFreeMoviePath([&](int n) {
        for (int i = 1;; ++i) {
            if (!reserved.contains(name(i)) && --n == 0)
                return name(i);
        }
    });
}

QString ScreenRecorder::elapsedText(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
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
    qCCritical(lcScreenRecording, "%s %s", qUtf8Printable(message), qUtf8Printable(description));
    ScreenRecorder *recorder = shared();
    if (!recorder || !recorder->alert)
        return;
    const QString text = error && !error->message.isEmpty() ? error->message : QString::fromLatin1(kNoErrorText);
    recorder->alert(message, text);
}

std::uint32_t ScreenRecorder::displayID(const QString &screenName, int index)
{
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
    const QRectF clipped = target.area->normalized() & QRectF(displayFrame);
    if (clipped.isEmpty())
        return displayFrame;
    const int left = int(std::floor(clipped.left()));
    const int top = int(std::floor(clipped.top()));
    const int right = int(std::ceil(clipped.right()));
    const int bottom = int(std::ceil(clipped.bottom()));
    return QRect(left, top, right - left, bottom - top);
}
