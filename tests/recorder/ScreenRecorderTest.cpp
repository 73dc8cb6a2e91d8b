// ScreenRecorderTest.cpp: the recorder engine over a fake session in virtual time: every transition and
// failure of a recording's life (preparing, ready, starting, recording, stopping), late and stale answers,
// the stop watchdog, what becomes of the movie at the end (kept, trashed, removed, refused), the order of
// the listeners against the alerts, and the pure helpers (file names, the filmed rectangle, display ids).
// The real capture on the test desktop is in ScreenRecorderDesktopTest.
#include "recorder/ScreenRecorder.h"

#include "FakeRecordingSession.h"
#include "base/Scheduler.h"
#include "recorder/RecordingTrackRecorder.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using State = ScreenRecorder::State;

using FakeSession = FakeRecordingSession;

// Runs a real Qt event loop that polls the condition every 5 ms and quits once it holds, or after
// 10 s at most. The virtual scheduler can't drive this work: the saved listener and the track
// write finish on the event loop. On a timeout it returns quietly, and the caller's own assertions
// report the failure.
void waitFor(const std::function<bool()> &condition)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // Skips the loop entirely when the condition already holds, so a finished wait costs no poll.
    if (!condition())
        loop.exec();
}

// One call of the recorder's alert hook, kept whole so the tests can check the title and text
// apart and count the calls.
struct Alert
{
    QString title;
    QString text;
};

// Every hook the recorder reads is replaced by a fake: the displays, a folder inside a temporary
// dir, a fixed wall clock, a session factory, the movie check, the window hiding, the alerts, the
// statistics and the saved listener. Time moves only through the scheduler's advance and runDue.
class ScreenRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recordings folder and every movie live under this dir, so nothing can run without
        // it.
        ASSERT_TRUE(dir.isValid());
        // Both shared pointers are cleared in TearDown, so no pointer to this fixture's destroyed
        // members stays registered.
        RecordingTrackRecorder::setShared(&sampler);
        ScreenRecorder::setShared(&recorder);
        // Read whenever the recorder asks, so a test can change `screens` before it prepares.
        recorder.displays = [this] { return screens; };
        recorder.recordingsFolder = [this] { return folder(); };
        // A fixed wall time makes the movie's name predictable for the name checks below.
        recorder.wallNow = [] { return QDateTime(QDate(2025, 3, 4), QTime(9, 5, 7)); };
        // Fails with `refuse` when it is set. Otherwise it builds a fake session whose video is
        // twice the area each way, e.g. a 640x360 area gives 1280x720, which is the capture the
        // area test expects.
        recorder.createSession = [this](const RecordingSession::Options &options)
            -> Expected<std::unique_ptr<RecordingSession>> {
            if (refuse)
                return *refuse;
            auto session = std::make_unique<FakeSession>(options, QSize(2 * int(options.area.width()), 2 * int(options.area.height())));
            // The recorder owns the session; only a raw pointer is kept so tests can drive its
            // signals and end.
            sessions.push_back(session.get());
            return std::unique_ptr<RecordingSession>(std::move(session));
        };
        // Answers at once, with the outcome listed for the path or Readable; one test swaps in a
        // deferred version.
        recorder.checkMovie
            = [this](const QString &path, const QObject *, std::function<void(ScreenRecorder::MovieCheck)> answer) {
                  answer(movieChecks.value(path, ScreenRecorder::MovieCheck::Readable));
              };
        // Each hide or show is logged in order, so a full cycle reads {true, false}.
        recorder.hideOwnWindows = [this](bool hidden) { hiddenChanges.push_back(hidden); };
        // `duringAlert` runs inside the alert call, letting a test act while the alert is still
        // open.
        recorder.alert = [this](const QString &title, const QString &text) {
            alerts.push_back({title, text});
            if (duringAlert)
                duringAlert();
        };
        recorder.onRecordingSaved = [this](double seconds, bool area, bool microphone) {
            statistics.push_back({seconds, area, microphone});
        };
        // Notes whether the track file was already on disk when the listener heard of the movie.
        recorder.onSaved = [this](const ScreenRecorder::Saved &saved) {
            savedTrackOnDisk.push_back(QFileInfo::exists(RecordingTrack::trackPath(saved.url)));
            this->saved.push_back(saved);
        };
    }
    void TearDown() override
    {
        RecordingTrackRecorder::setShared(nullptr);
        ScreenRecorder::setShared(nullptr);
    }

    // Not created here; the recorder makes it when it prepares (checked in the first test).
    QString folder() const { return dir.filePath(QStringLiteral("Videos/Zinnet")); }
    // The user's trash (the test process has a home of its own).
    static QString trashPath() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"); }
    // The newest session; callers use it only after a preparation has built one.
    FakeSession &session() { return *sessions.back(); }

    // Prepares and answers; the completion's result is kept in `prepared`.
    void prepare(ScreenRecorder::Options options = {})
    {
        // A display of 0 counts as unset and falls back to 7, the first screen.
        if (options.target.display == 0)
            options.target.display = 7;
        recorder.prepare(options, [this](const std::optional<Error> &error) { prepared.push_back(error); });
        // The session is built on the scheduler's next turn, so runDue lets the preparation finish
        // before this returns.
        scheduler.runDue();
    }
    // Prepared and started, the first frame grabbed now.
    void record(ScreenRecorder::Options options = {})
    {
        // Goes Ready, then Starting on start. It becomes Recording only when the session reports
        // its first frame, emitted here with the current virtual time.
        prepare(options);
        ASSERT_EQ(recorder.state(), State::Ready);
        recorder.start();
        ASSERT_EQ(recorder.state(), State::Starting);
        Q_EMIT session().started(scheduler.now());
        ASSERT_EQ(recorder.state(), State::Recording);
    }
    // A saved recording is handed on only after its track is written on the event loop, hence the
    // real wait.
    void waitForSaved(std::size_t count)
    {
        waitFor([&] { return saved.size() >= count; });
    }

    // One onRecordingSaved call: the seconds recorded, whether an area was filmed, and whether a
    // microphone was used.
    struct Stat
    {
        double seconds;
        bool area;
        bool microphone;
    };

    QTemporaryDir dir;
    VirtualScheduler scheduler {1000.0};
    // The fixed pointer position the sampler reads in place of the real cursor.
    QPointF pointer {50, 40};
    RecordingTrackRecorder sampler {scheduler, [this] { return pointer; }, [] { return QDateTime::currentDateTimeUtc(); }};
    ScreenRecorder recorder {scheduler};
    // Display 7 sits at the origin and 9 to its right. The first entry is what an unknown id falls
    // back to.
    QList<ScreenRecorder::Display> screens {{7, QRect(0, 0, 1920, 1080)}, {9, QRect(1920, 0, 1280, 1024)}};
    // When set, createSession fails with this error instead of building a session.
    std::optional<Error> refuse;
    QHash<QString, ScreenRecorder::MovieCheck> movieChecks; // what the check answers; unlisted: readable
    std::vector<FakeSession *> sessions;
    // Each preparation completion's result, in order; nullopt means success.
    std::vector<std::optional<Error>> prepared;
    std::vector<bool> hiddenChanges;
    std::vector<Alert> alerts;
    // Cleared by the callback itself, so it acts on one alert only.
    std::function<void()> duringAlert;
    std::vector<Stat> statistics;
    std::vector<ScreenRecorder::Saved> saved;
    std::vector<bool> savedTrackOnDisk;
};

} // namespace

// Hiding the windows and entering Preparing happen on the call; the screens are read and the
// session built only on the scheduler's next turn.
TEST_F(ScreenRecorderTest, APreparationHidesTheWindowsAndBuildsASessionOnTheNextTurn)
{
    ScreenRecorder::Options options;
    // Fractional edges widen outward: left 2000.5 floors to 2000, right 2640.5 ceils to 2641
    // (width 641), bottom 460.2 ceils to 461 (height 361).
    options.target = {9, QRectF(2000.5, 100, 640, 360.2)};
    options.systemAudio = false;
    options.microphoneID = QStringLiteral("alsa_input.usb");
    recorder.prepare(options, [this](const std::optional<Error> &error) { prepared.push_back(error); });
    EXPECT_EQ(recorder.state(), State::Preparing);
    EXPECT_EQ(hiddenChanges, std::vector<bool>{true});
    EXPECT_TRUE(recorder.usesMicrophone());
    EXPECT_TRUE(sessions.empty()) << "the screens are read on the next turn";

    scheduler.runDue();
    ASSERT_EQ(recorder.state(), State::Ready);
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_FALSE(prepared[0]);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(session().options.area, QRectF(2000, 100, 641, 361)) << "widened to whole pixels";
    EXPECT_FALSE(session().options.computerAudio);
    EXPECT_EQ(session().options.microphone, QStringLiteral("alsa_input.usb"));
    EXPECT_EQ(session().options.moviePath, folder() + QStringLiteral("/Zinnet Recording 2025-03-04 at 09.05.07.mov"));
    EXPECT_TRUE(QFileInfo(folder()).isDir()) << "the folder is made when needed";
    // No start time exists until the first frame arrives.
    EXPECT_FALSE(recorder.startedAt());

    recorder.start();
    EXPECT_EQ(session().starts, 1);
    // The grab is dated 0.02 s before now, so startedAt must equal the grab time, not the moment
    // the signal arrived.
    Q_EMIT session().started(scheduler.now() - 0.02);
    EXPECT_EQ(recorder.state(), State::Recording);
    ASSERT_TRUE(recorder.startedAt());
    EXPECT_DOUBLE_EQ(*recorder.startedAt(), scheduler.now() - 0.02) << "time 0 is the first frame's grab";
    EXPECT_TRUE(sampler.isSampling());
}

// Both kinds of failure answer the completion with an error, show the windows again and leave no
// session behind.
TEST_F(ScreenRecorderTest, PreparationFailuresGoBackToIdle)
{
    struct Case
    {
        const char *name;
        QList<ScreenRecorder::Display> screens;
        std::optional<Error> refuse;
        QString message;
    };
    const Case cases[] = {
        {"no screen", {}, std::nullopt, QStringLiteral("Zinnet couldn't find the display to record.")},
        {"session refused", screens, Error{QStringLiteral("The display can't be grabbed.")},
            QStringLiteral("The display can't be grabbed.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's screens and refusal are swapped per case before preparing.
        screens = c.screens;
        refuse = c.refuse;
        prepared.clear();
        hiddenChanges.clear();
        prepare();
        EXPECT_EQ(recorder.state(), State::Idle);
        ASSERT_EQ(prepared.size(), 1u);
        ASSERT_TRUE(prepared[0]);
        EXPECT_EQ(prepared[0]->message, c.message);
        // The windows were hidden on prepare and shown again on the failure.
        EXPECT_EQ(hiddenChanges, (std::vector<bool>{true, false}));
        EXPECT_FALSE(recorder.hasSession());
    }
}

// An id no display has falls back to the first display's whole rectangle.
TEST_F(ScreenRecorderTest, AnUnknownDisplayFilmsTheFirstOne)
{
    ScreenRecorder::Options options;
    options.target = {12345, std::nullopt};
    prepare(options);
    ASSERT_EQ(recorder.state(), State::Ready);
    EXPECT_EQ(session().options.area, QRectF(0, 0, 1920, 1080));
}

// A prepare while preparing or while ready is dropped, and its completion is never called at all.
TEST_F(ScreenRecorderTest, ASecondPrepareIsIgnoredAndNeverCompletes)
{
    int secondCompletions = 0;
    recorder.prepare({{7, std::nullopt}, true, std::nullopt}, [this](const auto &error) { prepared.push_back(error); });
    recorder.prepare({{9, std::nullopt}, true, std::nullopt}, [&](const auto &) { ++secondCompletions; });
    scheduler.runDue();
    EXPECT_EQ(recorder.state(), State::Ready);
    recorder.prepare({{9, std::nullopt}, true, std::nullopt}, [&](const auto &) { ++secondCompletions; });
    scheduler.runDue();
    EXPECT_EQ(secondCompletions, 0);
    EXPECT_EQ(prepared.size(), 1u);
    EXPECT_EQ(sessions.size(), 1u);
    EXPECT_EQ(session().options.area, QRectF(0, 0, 1920, 1080)) << "the first preparation's display";
}

// A reset while preparing answers the pending completion with a cancel error and shows the
// windows. The turn scheduled for the cancelled preparation must not touch the newer one.
TEST_F(ScreenRecorderTest, AResetWhilePreparingCancelsAndAStaleAnswerLeavesANewerPreparationAlone)
{
    recorder.prepare({{7, std::nullopt}, true, std::nullopt}, [this](const auto &error) { prepared.push_back(error); });
    recorder.reset();
    EXPECT_EQ(recorder.state(), State::Idle);
    EXPECT_EQ(hiddenChanges, (std::vector<bool>{true, false}));
    std::vector<std::optional<Error>> newer;
    recorder.prepare({{9, std::nullopt}, true, std::nullopt}, [&](const auto &error) { newer.push_back(error); });
    scheduler.runDue();

    ASSERT_EQ(prepared.size(), 1u);
    ASSERT_TRUE(prepared[0]);
    EXPECT_EQ(prepared[0]->message, QStringLiteral("The recording was cancelled."));
    ASSERT_EQ(newer.size(), 1u);
    EXPECT_FALSE(newer[0]) << "the newer preparation completes on its own answer";
    EXPECT_EQ(recorder.state(), State::Ready);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(session().options.area, QRectF(1920, 0, 1280, 1024));

    // A reset during preparing with no newer one: the late answer reports the cancel and stays idle.
    recorder.reset();
    prepared.clear();
    recorder.prepare({{7, std::nullopt}, true, std::nullopt}, [this](const auto &error) { prepared.push_back(error); });
    recorder.reset();
    scheduler.runDue();
    ASSERT_EQ(prepared.size(), 1u);
    ASSERT_TRUE(prepared[0]);
    EXPECT_EQ(prepared[0]->message, QStringLiteral("The recording was cancelled."));
    EXPECT_EQ(recorder.state(), State::Idle);
    // Still one session: the cancelled preparation never built one.
    EXPECT_EQ(sessions.size(), 1u);
}

// start and stop are ignored when idle and while preparing. Stopping a ready recording drops it
// unfilmed. start while recording and a second stop while stopping are ignored. whenStopped waits
// for the session's real end.
TEST_F(ScreenRecorderTest, EntryPointsOutsideTheirStatesDoNothing)
{
    int whenStoppedRuns = 0;
    recorder.whenStopped.push_back([&] { ++whenStoppedRuns; });

    recorder.start();
    recorder.stop(false);
    EXPECT_EQ(recorder.state(), State::Idle) << "idle";

    recorder.prepare({{7, std::nullopt}, true, std::nullopt}, [this](const auto &error) { prepared.push_back(error); });
    recorder.start();
    recorder.stop(true);
    EXPECT_EQ(recorder.state(), State::Preparing) << "preparing";
    scheduler.runDue();

    // A ready recording stopped either way is dropped without being filmed.
    for (const bool discard : {false, true}) {
        // After the first pass the dropped recording left the recorder Idle, so it is prepared
        // again.
        if (recorder.state() != State::Ready)
            prepare();
        ASSERT_EQ(recorder.state(), State::Ready);
        recorder.stop(discard);
        EXPECT_EQ(recorder.state(), State::Idle);
        // session() is the newest session, the one just dropped; it was never started and wrote no
        // file.
        EXPECT_EQ(session().starts, 0);
        EXPECT_FALSE(QFileInfo::exists(session().options.moviePath));
    }

    record();
    recorder.start();
    EXPECT_EQ(session().starts, 1) << "recording";
    recorder.stop(false);
    recorder.stop(true);
    EXPECT_EQ(recorder.state(), State::Stopping);
    EXPECT_EQ(session().stops, 1) << "a second stop while stopping does nothing";
    EXPECT_EQ(whenStoppedRuns, 0);
}

// The statistics come as soon as the session ends. The saved listener waits until the track is on
// disk, and whenStopped runs after it.
TEST_F(ScreenRecorderTest, AKeptRecordingIsCountedAndHandedOnOnceItsTrackIsWritten)
{
    int whenStoppedRuns = 0;
    LogCapture log;
    record();
    recorder.whenStopped.push_back([&] {
        ++whenStoppedRuns;
        EXPECT_EQ(saved.size(), 1u) << "after the listeners";
    });
    // One pressed button becomes the track's one click.
    sampler.button(1, true, QPointF(60, 70));
    // 3 s of virtual time give 3.0 both in the statistics and in the track's duration.
    scheduler.advance(3.0);
    recorder.stop(false);
    EXPECT_EQ(recorder.state(), State::Stopping);
    EXPECT_FALSE(recorder.startedAt());
    EXPECT_EQ(session().stops, 1);
    // Five bytes written, which the save log line reports.
    session().write("movie");
    const QString path = session().options.moviePath;
    session().end(std::nullopt, true);

    EXPECT_EQ(recorder.state(), State::Idle);
    EXPECT_EQ(hiddenChanges, (std::vector<bool>{true, false}));
    EXPECT_FALSE(sampler.isSampling());
    ASSERT_EQ(statistics.size(), 1u);
    EXPECT_DOUBLE_EQ(statistics[0].seconds, 3.0);
    // Whole display and no microphone, so both flags are false.
    EXPECT_FALSE(statistics[0].area);
    EXPECT_FALSE(statistics[0].microphone);
    EXPECT_TRUE(saved.empty()) << "the track is still being written";
    waitForSaved(1);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(savedTrackOnDisk, std::vector<bool>{true});
    EXPECT_EQ(saved[0].url, path);
    ASSERT_TRUE(saved[0].track);
    EXPECT_EQ(saved[0].track->clicks().size(), 1u);
    EXPECT_DOUBLE_EQ(saved[0].track->duration, 3.0);
    EXPECT_TRUE(saved[0].systemAudio);
    EXPECT_TRUE(saved[0].computerAudioHeard);
    EXPECT_EQ(whenStoppedRuns, 1);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(log.count(QStringLiteral("zinnet[screen-recording] info: Saved %1 (5 bytes)").arg(QFileInfo(path).fileName())), 1);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[screen-recording] info: Ready to record display 7 to Zinnet Recording")), 1);

    // The next session starts with an empty list.
    record();
    recorder.stop(false);
    session().end();
    EXPECT_EQ(whenStoppedRuns, 1);
}

// afterSaves runs at once when nothing is being saved. Otherwise it waits until the movie check
// has answered, the track is written and the saved listeners have run.
TEST_F(ScreenRecorderTest, WhatWaitsForTheSavesWaitsForTheCheckAndTheTrack)
{
    int ran = 0;
    recorder.afterSaves([&] { ++ran; });
    EXPECT_EQ(ran, 1) << "nothing being saved: at once";

    // The readability check answers later, as the real one does from its pool thread.
    std::vector<std::function<void(ScreenRecorder::MovieCheck)>> checks;
    // Holds each answer so the test decides when, and with what, the check replies.
    recorder.checkMovie
        = [&](const QString &, const QObject *, std::function<void(ScreenRecorder::MovieCheck)> answer) {
              checks.push_back(std::move(answer));
          };
    const auto endRecording = [&] {
        record();
        scheduler.advance(1.0);
        recorder.stop(false);
        session().write("movie");
        session().end();
    };

    endRecording();
    const QString kept = session().options.moviePath;
    EXPECT_EQ(recorder.state(), State::Idle);
    EXPECT_TRUE(recorder.isSaving());
    recorder.afterSaves([&] {
        ++ran;
        EXPECT_EQ(saved.size(), 1u) << "after the listeners";
        EXPECT_TRUE(QFileInfo::exists(RecordingTrack::trackPath(kept))) << "after the track is written";
    });
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(checks.size(), 1u);
    // A readable answer lets the track write go ahead; that finishes on the event loop, hence the
    // wait.
    checks[0](ScreenRecorder::MovieCheck::Readable);
    waitFor([&] { return ran == 2; });
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(recorder.isSaving());

    // An unreadable movie: trashed before what waits runs.
    endRecording();
    const QString broken = session().options.moviePath;
    recorder.afterSaves([&] {
        ++ran;
        EXPECT_FALSE(QFileInfo::exists(broken));
    });
    ASSERT_EQ(checks.size(), 2u);
    // An unreadable movie is trashed and has no track to write, so the waiting callback runs
    // during this call.
    checks[1](ScreenRecorder::MovieCheck::NotAMovie);
    EXPECT_EQ(ran, 3);
    EXPECT_FALSE(recorder.isSaving());
}

// A stop before the first frame goes straight to Stopping, and the late start signal is ignored.
// The movie is kept but has no track and no statistics, so it is handed on with no wait.
TEST_F(ScreenRecorderTest, AStopWhileStartingKeepsTheMovieWithoutTrackOrStatistics)
{
    ScreenRecorder::Options options;
    options.target = {7, QRectF(10, 10, 100, 100)};
    prepare(options);
    recorder.start();
    recorder.stop(false);
    EXPECT_EQ(recorder.state(), State::Stopping);
    Q_EMIT session().started(scheduler.now());
    EXPECT_EQ(recorder.state(), State::Stopping) << "the late start answer does nothing";
    EXPECT_FALSE(sampler.isSampling());
    session().write("movie");
    session().end();
    EXPECT_EQ(recorder.state(), State::Idle);
    ASSERT_EQ(saved.size(), 1u) << "no track to wait for";
    EXPECT_FALSE(saved[0].track);
    EXPECT_TRUE(statistics.empty());
}

// The watchdog fires exactly 5 s after the stop: still Stopping at 4.9 s, Idle at 5.0 s. A finish
// arriving after that adds no second alert, and the movie is still handed on once.
TEST_F(ScreenRecorderTest, AStopTheSessionNeverAnswersEndsWithAnErrorAfterFiveSeconds)
{
    record();
    scheduler.advance(2.0);
    recorder.stop(false);
    session().write("movie");
    FakeSession *stale = &session();
    scheduler.advance(4.9);
    EXPECT_EQ(recorder.state(), State::Stopping);
    scheduler.advance(0.1);
    EXPECT_EQ(recorder.state(), State::Idle);
    stale->end(); // the finish after the watchdog
    waitForSaved(1);
    // Lets any queued alert arrive before the alerts are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, QStringLiteral("The recording stopped early."));
    EXPECT_EQ(alerts[0].text, QStringLiteral("The movie wasn't finished within 5 seconds of the stop."));
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(statistics.size(), 1u);
}

// Each case picks whether the first frame came, whether the stop discards, what the file holds and
// what the check and the session's end report. It then pins the alert, whether the movie is kept,
// and whether it ends up in the trash.
TEST_F(ScreenRecorderTest, WhatTheEndOfASessionShows)
{
    struct Case
    {
        const char *name;
        bool started; // the first frame came
        bool discard;
        QByteArray bytes; // empty: no file at all
        bool emptyFile;
        ScreenRecorder::MovieCheck check;
        std::optional<Error> error;
        QString alertTitle; // empty: no alert
        QString alertText;
        bool kept;
        bool inTrash;
    };
    const Error broken {QStringLiteral("The encoder failed.")};
    constexpr auto readable = ScreenRecorder::MovieCheck::Readable;
    const Case cases[] = {
        {"start refused", false, false, {}, false, readable, broken, QStringLiteral("Zinnet couldn't start recording."),
            broken.message, false, false},
        {"failed with nothing written", true, false, {}, false, readable, broken,
            QStringLiteral("The recording could not be saved."), broken.message, false, false},
        {"an empty file without error", true, false, {}, true, readable, std::nullopt, {}, {}, false, false},
        {"an empty file with error", true, false, {}, true, readable, broken,
            QStringLiteral("The recording could not be saved."), broken.message, false, false},
        {"stopped early", true, false, "movie", false, readable, broken, QStringLiteral("The recording stopped early."),
            broken.message, true, false},
        {"discarded", true, true, "movie", false, readable, std::nullopt, {}, {}, false, true},
        {"discarded despite an error", true, true, "movie", false, readable, broken, {}, {}, false, true},
        {"not a movie", true, false, "garbage", false, ScreenRecorder::MovieCheck::NotAMovie, std::nullopt,
            QStringLiteral("The recording could not be saved."), QStringLiteral("The movie file can't be read."), false,
            true},
        // A check that couldn't tell in time (a slow disk, a long movie) never throws the recording away.
        {"check timed out", true, false, "movie", false, ScreenRecorder::MovieCheck::Undecided, std::nullopt, {}, {},
            true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        saved.clear();
        statistics.clear();
        int whenStoppedRuns = 0;
        prepare();
        ASSERT_EQ(recorder.state(), State::Ready);
        recorder.whenStopped.push_back([&] { ++whenStoppedRuns; });
        const QString path = session().options.moviePath;
        recorder.start();
        // When unstarted the session never reports a frame and is never stopped; only its end with
        // an error reaches the recorder.
        if (c.started) {
            Q_EMIT session().started(scheduler.now());
            scheduler.advance(1.0);
            recorder.stop(c.discard);
        }
        // Nothing is written unless there are bytes or the case asks for a zero-length file.
        if (!c.bytes.isEmpty() || c.emptyFile)
            session().write(c.bytes);
        // Set before the end, because the check runs as the session ends.
        movieChecks.insert(path, c.check);
        // Captured only from the end onward, so only the end's log lines are counted.
        LogCapture log;
        session().end(c.error);
        // Only a kept movie waits for its track before it is handed on.
        if (c.kept)
            waitForSaved(1);

        EXPECT_EQ(recorder.state(), State::Idle);
        EXPECT_EQ(whenStoppedRuns, 1);
        if (c.alertTitle.isEmpty()) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, c.alertTitle);
            EXPECT_EQ(alerts[0].text, c.alertText);
        }
        EXPECT_EQ(saved.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(statistics.size(), c.kept ? 1u : 0u);
        // A kept movie keeps both its file and its track; every other case leaves neither in the
        // folder.
        EXPECT_EQ(QFileInfo::exists(path), c.kept) << "only a kept movie stays";
        EXPECT_EQ(QFileInfo::exists(RecordingTrack::trackPath(path)), c.kept);
        const QString trashed = trashPath() + QStringLiteral("/files/") + QFileInfo(path).fileName();
        EXPECT_EQ(QFileInfo::exists(trashed), c.inTrash) << qPrintable(trashed);
        EXPECT_EQ(log.count(QStringLiteral("zinnet[screen-recording] notice: %1 could not be checked in time; it is kept")
                      .arg(QFileInfo(path).fileName())),
            c.check == ScreenRecorder::MovieCheck::Undecided ? 1 : 0);
        // Removing everything lets the fixed clock hand the next case the same free name and a
        // clean trash.
        QFile::remove(path);
        QFile::remove(RecordingTrack::trackPath(path));
        QDir(trashPath()).removeRecursively();
    }
}

// A recording started from inside the alert of the previous one owns the callbacks added then.
// They run only when that new recording ends.
TEST_F(ScreenRecorderTest, CallbacksAddedDuringAnAlertWaitForTheirOwnSession)
{
    int firstRuns = 0;
    int secondRuns = 0;
    record();
    recorder.whenStopped.push_back([&] { ++firstRuns; });
    recorder.stop(false);
    // While the alert is open the user starts the next recording, and a quit asks to hear of its end.
    duringAlert = [&] {
        // Cleared first, so the alert of the nested recording can't start yet another one.
        duringAlert = nullptr;
        record();
        recorder.whenStopped.push_back([&] { ++secondRuns; });
    };
    // The failed end raises the alert, during which the next recording starts.
    session().end(Error {QStringLiteral("The encoder failed.")});
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0) << "the new recording is still running";
    EXPECT_EQ(recorder.state(), State::Recording);

    recorder.stop(false);
    session().end();
    EXPECT_EQ(secondRuns, 1);
}

// When the trash can't take a discarded movie, the recorder alerts with the file name and the
// reason and logs an error; nothing is handed on.
TEST_F(ScreenRecorderTest, ADiscardTheTrashRefusesIsReported)
{
    LogCapture log;
    record();
    recorder.stop(true);
    session().write("movie");
    const QString name = QFileInfo(session().options.moviePath).fileName();
    // A trash that is a plain file can't take anything.
    QDir(trashPath()).removeRecursively();
    // The parent folder must exist before the plain file that blocks the trash can be created.
    QDir().mkpath(QFileInfo(trashPath()).absolutePath());
    QFile blocker(trashPath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    session().end();
    // Removed straight after, so later tests get a usable trash.
    blocker.remove();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, QStringLiteral("Zinnet couldn't move the recording to the Trash."));
    EXPECT_TRUE(alerts[0].text.startsWith(name + QStringLiteral(": "))) << qPrintable(alerts[0].text);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[screen-recording] error: Couldn't move ") + name), 1);
}

// An area plus a microphone sets both flags. The fake session's doubling turns the 640x360 area
// into a 1280x720 video at scale 2.0.
TEST_F(ScreenRecorderTest, AnAreaRecordingWithAMicrophoneIsCountedSo)
{
    ScreenRecorder::Options options;
    options.target = {7, QRectF(100, 100, 640, 360)};
    options.microphoneID = QStringLiteral("mic");
    record(options);
    EXPECT_EQ(session().options.area, QRectF(100, 100, 640, 360));
    scheduler.advance(2.5);
    recorder.stop(false);
    session().write("movie");
    session().end();
    waitForSaved(1);
    ASSERT_EQ(statistics.size(), 1u);
    EXPECT_DOUBLE_EQ(statistics[0].seconds, 2.5);
    EXPECT_TRUE(statistics[0].area);
    EXPECT_TRUE(statistics[0].microphone);
    ASSERT_TRUE(saved[0].track);
    EXPECT_EQ(saved[0].track->capture, (RecordingTrack::Capture {7, QRectF(100, 100, 640, 360), 2.0, 1280, 720}));
    // The microphone flag lasts only for the recording that asked for it.
    EXPECT_FALSE(recorder.usesMicrophone());
}

// A name counts as taken when either the movie or its track exists; each clash moves to the next
// suffix, " 2", then " 3".
TEST(ScreenRecorderNames, TheFirstFreeNameWhereNeitherMovieNorTrackExists)
{
    QTemporaryDir dir;
    const QDateTime date(QDate(2025, 3, 4), QTime(9, 5, 7));
    const QString first = dir.filePath(QStringLiteral("Zinnet Recording 2025-03-04 at 09.05.07.mov"));
    const QString second = dir.filePath(QStringLiteral("Zinnet Recording 2025-03-04 at 09.05.07 2.mov"));
    const QString third = dir.filePath(QStringLiteral("Zinnet Recording 2025-03-04 at 09.05.07 3.mov"));
    EXPECT_EQ(ScreenRecorder::newFilePath(dir.path(), date), first);
    // Opening for writing creates an empty file, enough to take the first name.
    QFile(first).open(QIODevice::WriteOnly);
    EXPECT_EQ(ScreenRecorder::newFilePath(dir.path(), date), second);
    // A track with no movie still blocks its name.
    QFile(RecordingTrack::trackPath(second)).open(QIODevice::WriteOnly); // an orphan track
    EXPECT_EQ(ScreenRecorder::newFilePath(dir.path(), date), third);
}

// The area is clipped to the display and widened to whole pixels; no area, or one wholly off the
// display, films the whole display.
TEST(ScreenRecorderArea, TheFilmedRectangle)
{
    const QRect display(1920, 0, 1280, 1024);
    struct Case
    {
        const char *name;
        std::optional<QRectF> area;
        QRect expected;
    };
    const Case cases[] = {
        {"whole display", std::nullopt, display},
        {"inside", QRectF(2000, 100, 640, 360), QRect(2000, 100, 640, 360)},
        {"partly outside", QRectF(1800, 900, 400, 300), QRect(1920, 900, 280, 124)},
        {"wholly outside", QRectF(0, 0, 300, 200), display},
        {"fractional edges", QRectF(2000.4, 10.6, 99.2, 50.1), QRect(2000, 10, 100, 51)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenRecorder::captureRect({1, c.area}, display), c.expected);
    }
}

// A named screen gets an id derived from its name alone, pinned to a fixed value here; different
// names give different ids. A screen with no name uses its place.
TEST(ScreenRecorderDisplays, IdsHashTheScreenNameOrUseItsPlace)
{
    EXPECT_EQ(ScreenRecorder::displayID(QStringLiteral("HDMI-1"), 1), 494947269u);
    EXPECT_NE(ScreenRecorder::displayID(QStringLiteral("HDMI-1"), 1), ScreenRecorder::displayID(QStringLiteral("HDMI-2"), 1));
    EXPECT_EQ(ScreenRecorder::displayID(QString(), 3), 3u);
}
