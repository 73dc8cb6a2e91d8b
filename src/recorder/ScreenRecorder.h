// ScreenRecorder.h: the screen recorder engine. Films one screen, or a rectangle of it, into a QuickTime movie
// in the recordings folder through a RecordingSession, starts the pointer-track sampler once the first frame
// is grabbed, and when the session ends decides what becomes of the movie: kept (statistics told, pointer
// track written beside it, listeners told) or moved to the trash. Failures are shown in alerts.
//
// The engine reaches the desktop only through stored callbacks (the screens, the sessions, the movie check,
// the recordings folder, hiding the program's own windows, the alert, the statistics), which AppDelegate
// wires and tests replace. The application owns one and installs it as shared(); main thread only.
#pragma once

#include "base/Expected.h"
#include "base/Scheduler.h"
#include "media/RecordingSession.h"
#include "recorder/RecordingTrack.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ScreenRecorder : public QObject
{
    Q_OBJECT

public:
    enum class State { Idle, Preparing, Ready, Starting, Recording, Stopping };

    struct Options
    {
        // The whole screen with this display id, or a rectangle of it (global logical pixels, top-left origin).
        struct Target
        {
            std::uint32_t display = 0;
            std::optional<QRectF> area;

            bool operator==(const Target &) const = default;
        };

        Target target;
        bool systemAudio = true; // the computer's own sound, Zinnet's clicks among it
        std::optional<QString> microphoneID; // the sound server's name of the input; none: no microphone

        bool operator==(const Options &) const = default;
    };

    // A kept recording, as handed to onSaved.
    struct Saved
    {
        QString url; // the movie's path
        std::optional<RecordingTrack> track; // none when the pointer sampler never ran
        bool systemAudio = true;
        // Whether the capture heard the computer audio at all; false without computer audio.
        bool computerAudioHeard = false;
        bool microphone = false; // a microphone was mixed into the sound
    };

    // What the check of an ended recording's movie found.
    enum class MovieCheck {
        Readable,
        NotAMovie, // the file was read and is no movie: it goes to the Trash
        Undecided, // the check could not tell in time (a slow disk, a long movie): the movie is kept
    };

    enum class RecorderError { NoDisplay, Cancelled };
    static Error error(RecorderError error);

    // One screen as the engine chooses among them.
    struct Display
    {
        std::uint32_t id = 0;
        QRect frame; // global logical pixels, top-left origin
    };

    using PrepareCompletion = std::function<void(const std::optional<Error> &)>;
    using SessionFactory
        = std::function<Expected<std::unique_ptr<RecordingSession>>(const RecordingSession::Options &options)>;

    // A stop the session hasn't answered within this long ends the session with an error.
    static constexpr double kStopTimeout = 5.0;
    static constexpr const char *kStartFailed = "Zinnet couldn't start recording.";
    static constexpr const char *kNotSaved = "The recording could not be saved.";
    static constexpr const char *kStoppedEarly = "The recording stopped early.";
    static constexpr const char *kTrashFailed = "Zinnet couldn't move the recording to the Trash.";
    static constexpr const char *kNoErrorText = "Try again, or restart Zinnet.";

    explicit ScreenRecorder(Scheduler &scheduler, QObject *parent = nullptr);
    ~ScreenRecorder() override;

    static ScreenRecorder *shared();
    static void setShared(ScreenRecorder *recorder);

    State state() const { return m_state; }
    // When the recording state began, on the scheduler's clock; none in every other state.
    std::optional<double> startedAt() const;
    // True from a prepare naming a microphone until the next reset.
    bool usesMicrophone() const { return m_usesMicrophone; }
    // Whether a session exists (from a successful preparation to its end).
    bool hasSession() const { return m_session != nullptr; }

    // Begins a recording: the screens are looked at on the next turn of the event loop and a session is
    // built. `completion` runs with none once the state is Ready, or with the error after the engine went
    // back to Idle. Ignored, the completion never called, unless Idle.
    void prepare(const Options &options, PrepareCompletion completion);
    // Starts filming a Ready recording; ignored in every other state.
    void start();
    // Stops a Starting or Recording recording, keeping or trashing the movie; a Ready one is reset without
    // writing anything. Ignored while Idle, Preparing and Stopping.
    void stop(bool discard);
    // Back to Idle at once; callers use it to cancel a Preparing or Ready recording.
    void reset();

    // The next free movie path in `folder` for a recording begun at `date` (local time): "Zinnet Recording
    // yyyy-MM-dd at HH.mm.ss.mov", then with " 2", " 3", ... before the extension while the movie or its
    // pointer track exists.
    static QString newFilePath(const QString &folder, const QDateTime &date);
    // The running-time text: "m:ss" below an hour, "h:mm:ss" from an hour on; whole seconds, cut rather
    // than rounded, so a clock never shows a second that has not passed. Negative or not finite: "0:00".
    static QString elapsedText(double seconds);
    // Logs the message with the error and shows the installed alert: the message as title, the error's
    // sentence (or kNoErrorText) as text. Does nothing more without a shared recorder or an alert.
    static void showError(const QString &message, const std::optional<Error> &error);
    // A screen's display id: the 32-bit FNV-1a hash of its name, never 0; `index` (1-based) for a screen
    // without a name.
    static std::uint32_t displayID(const QString &screenName, int index);
    // What to film for `target` on `display`: the display's frame for a whole-display target or an area
    // that misses the display; otherwise the area clipped to the display, widened to whole pixels.
    static QRect captureRect(const Options::Target &target, const QRect &displayFrame);

    // Callbacks run once, in the order added, when the session under way has ended (after its alerts).
    std::vector<std::function<void()>> whenStopped;
    // Whether a movie that has ended is still being checked or having its pointer track written.
    bool isSaving() const { return m_pendingSaves > 0; }
    // Runs `then` once no ended movie is being checked or saved any more: at once when none is.
    void afterSaves(std::function<void()> then);
    // Called with each kept movie once its pointer track has been written.
    std::function<void(const Saved &)> onSaved;

    // The desktop, as AppDelegate wires it (tests replace each).
    std::function<QList<Display>()> displays; // the screens now, the primary first
    SessionFactory createSession;
    // Answers whether the movie at `path` can be read, on the main thread while `context` exists (the real
    // check reads the file in the background); unset: every file counts as readable.
    std::function<void(const QString &path, const QObject *context, std::function<void(MovieCheck)> answer)>
        checkMovie;
    std::function<QString()> recordingsFolder;
    std::function<void(bool hidden)> hideOwnWindows;
    std::function<void(const QString &title, const QString &text)> alert;
    std::function<void(double seconds, bool area, bool microphone)> onRecordingSaved;
    std::function<QDateTime()> wallNow = [] { return QDateTime::currentDateTime(); };

Q_SIGNALS:
    void stateChanged();

private:
    std::optional<Error> build(const Options &options);
    void setState(State state);
    void sessionStarted(double firstFrameTime);
    // The single place where a session finishes; only the first end of the current session acts.
    void sessionEnded(const RecordingSession::End &end);
    void finishKept(const Saved &saved, const std::optional<Error> &failure, std::vector<std::function<void()>> stopped);
    void dropSession();
    void saveFinished();

    Scheduler &m_scheduler;
    State m_state = State::Idle;
    bool m_usesMicrophone = false;
    std::optional<Options> m_statsOptions;
    std::unique_ptr<RecordingSession> m_session;
    QString m_url;
    std::optional<RecordingTrack::Capture> m_capture;
    bool m_systemAudio = true;
    bool m_discardOnStop = false;
    double m_recordingSince = 0; // scheduler time the recording state began
    bool m_reachedRecording = false;
    std::uint64_t m_preparation = 0; // tags each preparation so a stale answer never completes a newer one
    Scheduler::TaskId m_watchdog = 0;
    int m_pendingSaves = 0; // ended movies still being checked or having their tracks written
    std::vector<std::function<void()>> m_afterSaves;
};
