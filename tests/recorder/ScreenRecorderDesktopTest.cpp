// ScreenRecorderDesktopTest.cpp: the recorder engine with the real capture on the test desktop: a 3 s
// recording of the screen kept in the temporary Videos/Zinnet with its pointer track written before the
// listeners hear of it and sizes and duration agreeing with ffprobe; the recording look stored while it
// records and put back after; the program's windows unmapped from the preparation to the end; a discarded
// recording in the trash with nothing beside it.
#include "recorder/ScreenRecorder.h"

#include "base/Clock.h"
#include "base/Scheduler.h"
#include "model/Settings.h"
#include "model/WindowCoordinator.h"
#include "recorder/RecorderAutomation.h"
#include "recorder/RecorderSources.h"
#include "recorder/RecordingTrackRecorder.h"
#include "support/DesktopTools.h"
#include "support/MovieProbe.h"
#include "support/TempDefaults.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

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
    const QStringList trashFiles = QDir(trash.filePath(QStringLiteral("files"))).entryList(QDir::Files);
    const QStringList infos = QDir(trash.filePath(QStringLiteral("info"))).entryList(QDir::Files);
    ASSERT_EQ(trashFiles.size(), 1) << qPrintable(trashFiles.join(QLatin1Char(',')));
    EXPECT_TRUE(trashFiles[0].endsWith(QStringLiteral(".mov")));
    EXPECT_EQ(infos, QStringList{trashFiles[0] + QStringLiteral(".trashinfo")});
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "no movie and no track left behind";
    EXPECT_EQ(visibleWindows(), 1);
}
