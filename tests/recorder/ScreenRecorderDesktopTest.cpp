// ScreenRecorderDesktopTest.cpp: the recorder engine with the real capture on the test desktop: a 3 s
// recording of the screen kept in the temporary Videos/Zinnet with its pointer track written before the
// listeners hear of it and sizes and duration agreeing with ffprobe; the recording look stored while it
// records and put back after; the program's windows unmapped from the preparation to the end; a discarded
// recording in the trash with its pointer track, nothing left in the folder. A sound server that answers slowly or not at all holds up
// the preparation, never the main thread, and neither does a writer that takes longer than the stop
// watchdog to finish its movie, which is then saved (the longest stalls are printed).
#include "recorder/ScreenRecorder.h"

#include "base/Clock.h"
#include "base/Scheduler.h"
#include "media/CaptureSession.h"
#include "model/Settings.h"
#include "model/WindowCoordinator.h"
#include "recorder/RecorderAutomation.h"
#include "recorder/RecorderSources.h"
#include "recorder/RecordingTrackRecorder.h"
#include "support/DesktopTools.h"
#include "support/MovieProbe.h"
#include "support/PrivateSoundServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDefaults.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

const QString kWindowTitle = QStringLiteral("Engine Test Window");

class ScreenRecorderDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordingTrackRecorder::setShared(&sampler);
        RecorderAutomation::setShared(&automation);
        ScreenRecorder::setShared(&recorder);
        RecorderSources::install(recorder);
        recorder.recordingsFolder = [this] { return folder; };
        recorder.hideOwnWindows = [this](bool hidden) { coordinator.setHiddenFromCapture(hidden); };
        recorder.alert = [this](const QString &title, const QString &text) { alerts << title + QLatin1Char('|') + text; };
        recorder.onSaved = [this](const ScreenRecorder::Saved &saved) {
            trackWrittenFirst = QFileInfo::exists(RecordingTrack::trackPath(saved.url));
            this->saved.push_back(saved);
        };
        window.setWindowTitle(kWindowTitle);
        window.resize(300, 200);
        coordinator.present(&window);
        ASSERT_EQ(DesktopTools::waitForWindows(kWindowTitle, 1).size(), 1);
    }
    void TearDown() override
    {
        ScreenRecorder::setShared(nullptr);
        RecorderAutomation::setShared(nullptr);
        RecordingTrackRecorder::setShared(nullptr);
    }

    // Prepares the whole primary screen and starts; true once it records.
    bool startRecording()
    {
        ScreenRecorder::Options options;
        options.target.display = RecorderSources::displayAt(QPoint(0, 0));
        options.systemAudio = true;
        std::optional<std::optional<Error>> answer;
        recorder.prepare(options, [&](const std::optional<Error> &error) { answer = error; });
        if (!QTest::qWaitFor([&] { return answer.has_value(); }, 5000) || *answer) {
            ADD_FAILURE() << "prepare: " << (answer && *answer ? qPrintable((*answer)->message) : "no answer");
            return false;
        }
        sinceStart.start();
        recorder.start();
        return QTest::qWaitFor([&] { return recorder.state() == ScreenRecorder::State::Recording; }, 10000);
    }
    bool restoreStored() { return temp.defaults().hasValue(QLatin1String(RecorderAutomation::kRestoreKey)); }
    // Runs the event loop until `done`, giving the longest time in seconds the main thread went without
    // serving a 10 ms timer.
    static double longestStall(const std::function<bool()> &done, int timeoutMs)
    {
        QElapsedTimer since;
        since.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            longest = std::max(longest, since.elapsed() - last);
            last = since.elapsed();
        });
        timer.start(10);
        const bool finished = QTest::qWaitFor(done, timeoutMs);
        EXPECT_TRUE(finished);
        longest = std::max(longest, since.elapsed() - last);
        return double(longest) / 1000;
    }
    int visibleWindows() { return int(DesktopTools::windowsNamed(kWindowTitle).size()); }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    SystemClock clock;
    QtScheduler scheduler {clock};
    RecorderAutomation automation {scheduler};
    RecordingTrackRecorder sampler {scheduler, [] { return QPointF(QCursor::pos()); },
        [] { return QDateTime::currentDateTimeUtc(); }};
    ScreenRecorder recorder {scheduler};
    WindowCoordinator coordinator;
    QWidget window;
    QString folder = QDir::home().filePath(QStringLiteral("Videos/Zinnet"));
    QStringList alerts;
    std::vector<ScreenRecorder::Saved> saved;
    bool trackWrittenFirst = false;
    QElapsedTimer sinceStart; // from the start asked of the recorder
};

} // namespace

TEST_F(ScreenRecorderDesktopTest, RecordsTheScreenIntoAMovieWithItsTrack)
{
    ASSERT_TRUE(startRecording());
    QElapsedTimer running;
    running.start();
    EXPECT_TRUE(restoreStored()) << "the recording look is on while it records";
    EXPECT_EQ(visibleWindows(), 0) << "the program's window is unmapped while it records";
    QTest::qWait(3000);
    // The track spans at least from when the recorder said it records to the stop, and at most from the start
    // asked to the stop carried out: bounds a loaded machine can't make false by stretching the wait.
    const double atLeast = double(running.elapsed()) / 1000;
    bool stopped = false;
    recorder.whenStopped.push_back([&] { stopped = true; });
    recorder.stop(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped; }, 10000));
    const double atMost = double(sinceStart.elapsed()) / 1000;
    ASSERT_EQ(saved.size(), 1u) << qPrintable(alerts.join(QLatin1Char('\n')));
    EXPECT_TRUE(alerts.isEmpty()) << qPrintable(alerts.join(QLatin1Char('\n')));
    EXPECT_TRUE(trackWrittenFirst);
    EXPECT_FALSE(restoreStored()) << "the previous look is back";
    EXPECT_EQ(DesktopTools::waitForWindows(kWindowTitle, 1).size(), 1) << "the window is back";

    const QFileInfo movie(saved[0].url);
    EXPECT_EQ(movie.absolutePath(), folder);
    const QRegularExpression name(
        QStringLiteral("^Zinnet Recording \\d{4}-\\d{2}-\\d{2} at \\d{2}\\.\\d{2}\\.\\d{2}( \\d+)?\\.mov$"));
    EXPECT_TRUE(name.match(movie.fileName()).hasMatch()) << qPrintable(movie.fileName());
    ASSERT_TRUE(saved[0].track);
    const RecordingTrack &track = *saved[0].track;
    const std::optional<MovieFacts> facts = MovieProbe::probe(saved[0].url);
    ASSERT_TRUE(facts);
    const MovieStream *video = facts->first(QStringLiteral("video"));
    ASSERT_TRUE(video);
    EXPECT_EQ(track.capture.videoWidth, video->width);
    EXPECT_EQ(track.capture.videoHeight, video->height);
    EXPECT_LT(std::abs(track.duration - facts->duration), 0.5) << track.duration << " vs " << facts->duration;
    EXPECT_GT(track.duration, atLeast - 0.25);
    EXPECT_LT(track.duration, atMost + 0.25);
}

TEST_F(ScreenRecorderDesktopTest, AWriterSlowToFinishHoldsUpNeitherTheInterfaceNorTheMoviesFate)
{
    // Longer than the stop watchdog.
    CaptureSession::setFinishDelay(ScreenRecorder::kStopTimeout + 2);
    // What is measured is the writer's hold on the main thread, not the recording look's settings written
    // (and synced to disk) when the recorder goes back to idle.
    RecorderAutomation::setShared(nullptr);
    ASSERT_TRUE(startRecording());
    QTest::qWait(3000);
    bool stopped = false;
    recorder.whenStopped.push_back([&] { stopped = true; });
    recorder.stop(false);
    const double stall = longestStall([&] { return stopped; }, 30000);
    CaptureSession::setFinishDelay(0);
    std::printf("slow writer: the main thread's longest stall from the stop to the save was %.3f s\n", stall);
    EXPECT_LT(stall, 0.5);
    ASSERT_TRUE(stopped);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(alerts.isEmpty()) << qPrintable(alerts.join(QLatin1Char('\n')));
    EXPECT_TRUE(trackWrittenFirst);
    const std::optional<MovieFacts> facts = MovieProbe::probe(saved[0].url);
    ASSERT_TRUE(facts);
    EXPECT_GT(facts->duration, 2.5);
    ASSERT_TRUE(saved[0].track);
    EXPECT_LT(std::abs(saved[0].track->duration - facts->duration), 0.5);
}

TEST_F(ScreenRecorderDesktopTest, ASlowSoundServerHoldsUpThePreparationNotTheInterface)
{
    const struct
    {
        const char *name;
        int answersAfterMs; // the server is frozen until then; -1: until the end
        bool ready;
    } cases[] = {{"slow", 1500, true}, {"hung", -1, false}};
    // What is measured is the sound server's hold on the main thread, not the recording look's settings
    // written (and synced to disk) when a failed preparation goes back to idle.
    RecorderAutomation::setShared(nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrivateSoundServer server({QStringLiteral("module-null-sink sink_name=zinnet_slow")});
        ASSERT_TRUE(server.isRunning()) << qPrintable(server.log());
        const ScopedEnv pulse("PULSE_SERVER", server.address().toUtf8());
        server.freeze();
        const pid_t serverPid = pid_t(server.processId());
        // Thawed from another thread: a main thread that waits for the server can't run a timer.
        std::thread thaw([serverPid, after = c.answersAfterMs] {
            if (after < 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(after));
            ::kill(serverPid, SIGCONT);
        });
        ScreenRecorder::Options options;
        options.target.display = RecorderSources::displayAt(QPoint(0, 0));
        options.systemAudio = true;
        std::optional<std::optional<Error>> answer;
        QElapsedTimer preparing;
        preparing.start();
        recorder.prepare(options, [&](const std::optional<Error> &error) { answer = error; });
        const double stall = longestStall([&] { return answer.has_value(); }, 15000);
        const double took = double(preparing.elapsed()) / 1000;
        thaw.join();
        server.thaw();
        // A preparation made on the main thread would have held it for all of its length.
        std::printf("%s sound server: the preparation took %.3f s; the main thread's longest stall meanwhile was %.3f s\n",
            c.name, took, stall);
        ASSERT_TRUE(answer);
        EXPECT_EQ(!*answer, c.ready) << (*answer ? qPrintable((*answer)->message) : "ready");
        EXPECT_LT(stall, 0.5);
        recorder.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder).entryList(QDir::Files).isEmpty(); }, 2000))
            << "nothing is left of a preparation";
    }
}

TEST_F(ScreenRecorderDesktopTest, ADiscardedRecordingGoesToTheTrash)
{
    ASSERT_TRUE(startRecording());
    QTest::qWait(1000);
    bool stopped = false;
    recorder.whenStopped.push_back([&] { stopped = true; });
    recorder.stop(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped; }, 10000));
    QTest::qWait(200); // a track write would have finished by now
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(alerts.isEmpty()) << qPrintable(alerts.join(QLatin1Char('\n')));

    const QDir trash(QDir::home().filePath(QStringLiteral(".local/share/Trash")));
    const QStringList trashFiles = QDir(trash.filePath(QStringLiteral("files"))).entryList(QDir::Files, QDir::Name);
    const QStringList infos = QDir(trash.filePath(QStringLiteral("info"))).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(trashFiles.size(), 2) << qPrintable(trashFiles.join(QLatin1Char(',')));
    EXPECT_TRUE(trashFiles[0].endsWith(QStringLiteral(".mov")));
    EXPECT_EQ(trashFiles[1], RecordingTrack::trackPath(trashFiles[0])) << "the track goes with its movie";
    EXPECT_EQ(infos, (QStringList {trashFiles[0] + QStringLiteral(".trashinfo"), trashFiles[1] + QStringLiteral(".trashinfo")}));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "no movie and no track left behind";
    EXPECT_EQ(visibleWindows(), 1);
}
