// RecordingTrackRecorderTest.cpp: the sampler in virtual time with a scripted pointer: the 0.5-point
// rule, the 60-a-second rate, button events (clamped, unfiltered, in the capture's frame), stop with and
// without a recording, and that nothing carries over between recordings. Then the background write: the
// file appears whole beside the movie, and a folder that can't be written logs one line and leaves
// nothing behind. What the real pointer reads (QCursor) is left to the program's own tests.
#include "recorder/RecordingTrackRecorder.h"

#include "base/Scheduler.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Kind = RecordingTrack::Kind;

// A fixed wall-clock moment handed to the recorder as its clock, so the tests can compare
// createdAt exactly.
const QDateTime kWall(QDate(2025, 3, 4), QTime(8, 5, 7), QTimeZone::utc());

class TrackRecorderTest : public ::testing::Test
{
protected:
    // The default rectangle puts the capture's origin at (100, 50), which the expected event
    // coordinates subtract; the two ints are the rectangle's width and height doubled, matching
    // the 2 passed before them.
    RecordingTrack::Capture capture(QRectF rect = QRectF(100, 50, 800, 600))
    {
        return {1, rect, 2, int(rect.width() * 2), int(rect.height() * 2)};
    }
    double now() const { return scheduler.now(); }

    // The virtual clock starts at 1000 s, so event times that come out from 0 show they are
    // measured from the start argument and not from the scheduler's epoch; timers fire only inside
    // advance().
    VirtualScheduler scheduler {1000.0};
    QPointF pointer {0, 0};
    // Each sample calls this lambda, so a test moves the pointer by assigning to the fixture's
    // pointer field between advances.
    RecordingTrackRecorder recorder {scheduler, [this] { return pointer; }, [] { return kWall; }};
};

} // namespace

TEST_F(TrackRecorderTest, AStillPointerGivesOneMove)
{
    pointer = {300, 200};
    recorder.start(capture(), now());
    scheduler.advance(10.0);
    // A full path goes in, but track->video keeps only the file name.
    const std::optional<RecordingTrack> track = recorder.stop(QStringLiteral("/v/Take.mov"), 10.0);
    ASSERT_TRUE(track);
    ASSERT_EQ(track->events.size(), 1u);
    // The pointer (300, 200) minus the origin (100, 50) gives (200, 150); ten still seconds add
    // nothing after this first sample, and a move carries -1 in its last field.
    EXPECT_EQ(track->events[0], (RecordingTrack::Event {0, Kind::Move, 200, 150, -1}));
    EXPECT_EQ(track->video, QStringLiteral("Take.mov"));
    EXPECT_EQ(track->duration, 10.0);
    EXPECT_EQ(track->fps, 60);
    EXPECT_EQ(track->createdAt, kWall);
    EXPECT_EQ(track->capture, capture());
}

TEST_F(TrackRecorderTest, KeepsAMoveOfHalfAPointOnEitherAxis)
{
    // Each step is measured from the last kept sample, not from the last tick.
    struct Step
    {
        QPointF by;
        bool kept;
    };
    // Traced from the last kept point: +0.6 in y is kept; then 0.4 on both axes is not; a further
    // 0.3 makes x 0.7 away, kept; -0.49 on both is not; a further -0.02 makes y 0.51 away, kept;
    // no move is dropped.
    const Step steps[] = {{{0.4, 0.6}, true}, {{0.4, 0.4}, false}, {{0.3, 0}, true}, {{-0.49, -0.49}, false},
        {{0, -0.02}, true}, {{0, 0}, false}};
    recorder.start(capture(), now());
    // The first sample is the fixture's starting pointer (0, 0) in the capture's frame.
    std::vector<QPointF> kept = {{-100, -50}};
    for (const Step &step : steps) {
        pointer += step.by;
        scheduler.advance(RecordingTrackRecorder::kSampleInterval);
        if (step.kept)
            kept.push_back(pointer - QPointF(100, 50));
    }
    // Stopping with no movie and no duration still returns the track.
    const std::optional<RecordingTrack> track = recorder.stop(std::nullopt, std::nullopt);
    ASSERT_TRUE(track);
    ASSERT_EQ(track->events.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(track->events[i].x, kept[i].x(), 1e-4);
        EXPECT_NEAR(track->events[i].y, kept[i].y(), 1e-4);
    }
}

TEST_F(TrackRecorderTest, SamplesSixtyTimesASecondWhileThePointerMoves)
{
    // Event times count from the start argument, so the first sample lands at t = 0.25.
    recorder.start(capture(), now() - 0.25); // the first frame was grabbed a quarter second ago
    // The pointer moves half-way between ticks, so each tick sees exactly one step.
    for (int i = 0; i < 120; ++i) {
        scheduler.advance(RecordingTrackRecorder::kSampleInterval / 2);
        pointer.rx() += 3;
        scheduler.advance(RecordingTrackRecorder::kSampleInterval / 2);
    }
    // 120 loops of 1/60 s cover 2 s of ticks, giving 121 samples counting the first; this last
    // half interval lets time pass without a tick, so the duration becomes 0.25 + 2 + 1/120 while
    // the last event stays at 2.25, with x = 120 × 3 − 100 = 260.
    scheduler.advance(RecordingTrackRecorder::kSampleInterval / 2);
    const std::optional<RecordingTrack> track = recorder.stop(QStringLiteral("a.mov"), std::nullopt);
    ASSERT_TRUE(track);
    ASSERT_EQ(track->events.size(), 121u);
    EXPECT_NEAR(track->events.front().t, 0.25, 1e-9);
    EXPECT_NEAR(track->events.back().t, 0.25 + 2.0, 1e-6);
    EXPECT_NEAR(track->events.back().x, 360 - 100, 1e-4);
    EXPECT_NEAR(track->duration, 0.25 + 2.0 + 1.0 / 120, 1e-6);
    for (std::size_t i = 1; i < track->events.size(); ++i)
        EXPECT_NEAR(track->events[i].t - track->events[i - 1].t, 1.0 / 60, 1e-6);
}

TEST_F(TrackRecorderTest, KeepsEveryButtonInTheCaptureFrame)
{
    pointer = {500, 400};
    recorder.start(capture(), now());
    // Button points are moved into the capture frame like samples, so (100, 50) becomes (0, 0) and
    // (20, 10) becomes (-80, -40); the button numbers 200 and -300 come out clamped to 127 and
    // -128.
    recorder.button(0, true, {100, 50}); // the rectangle's corner
    recorder.button(0, false, {100, 50}); // same place: buttons are never filtered
    recorder.button(1, true, {20, 10}); // outside the rectangle
    recorder.button(200, true, {100, 50});
    recorder.button(-300, false, {100, 50});
    const std::optional<RecordingTrack> track = recorder.stop(std::nullopt, std::nullopt);
    ASSERT_TRUE(track);
    const std::vector<RecordingTrack::Event> expected = {
        {0, Kind::Move, 400, 350, -1},
        {0, Kind::Down, 0, 0, 0},
        {0, Kind::Up, 0, 0, 0},
        {0, Kind::Down, -80, -40, 1},
        {0, Kind::Down, 0, 0, 127},
        {0, Kind::Up, 0, 0, -128},
    };
    EXPECT_EQ(track->events, expected);
}

TEST_F(TrackRecorderTest, IgnoresEverythingWhileIdle)
{
    // While idle, a button is dropped, stop returns nothing and no timer is scheduled.
    recorder.button(0, true, {1, 1});
    EXPECT_FALSE(recorder.stop(std::nullopt, std::nullopt));
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    recorder.start(capture(), now());
    // start schedules exactly one sampling timer, and stop cancels it.
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    const std::optional<RecordingTrack> track = recorder.stop(std::nullopt, std::nullopt);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->video, QString());
    EXPECT_EQ(track->duration, 0.0);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    // A second stop after the recording ended returns nothing.
    EXPECT_FALSE(recorder.stop(QStringLiteral("a.mov"), 1.0));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(TrackRecorderTest, StartsEachRecordingAfresh)
{
    recorder.start(capture(), now());
    recorder.button(0, true, {200, 200});
    scheduler.advance(3.0);
    ASSERT_TRUE(recorder.stop(std::nullopt, std::nullopt));
    // This button comes between recordings and must not reach the next track.
    recorder.button(0, true, {200, 200}); // between recordings

    scheduler.advance(5.0);
    const QRectF second(0, 0, 400, 300);
    // The pointer stays at the fixture's (0, 0), which in a capture with origin (0, 0) gives the
    // single move at (0, 0).
    recorder.start(capture(second), now());
    scheduler.advance(1.0);
    const std::optional<RecordingTrack> track = recorder.stop(std::nullopt, std::nullopt);
    ASSERT_TRUE(track);
    ASSERT_EQ(track->events.size(), 1u);
    EXPECT_EQ(track->events[0], (RecordingTrack::Event {0, Kind::Move, 0, 0, -1}));
    EXPECT_EQ(track->duration, 1.0);
    EXPECT_EQ(track->capture.rect, second);
}

namespace {

// Polls every 5 ms in a local event loop and gives up after 10 s; the early check skips the loop
// when the condition already holds, and callers assert afterwards so a timeout shows up as a
// failure.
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
    if (!condition())
        loop.exec();
}

// A one-event track whose encoded() bytes are the expected file contents.
RecordingTrack smallTrack()
{
    RecordingTrack track;
    track.capture = {0, QRectF(0, 0, 10, 10), 1, 10, 10};
    track.createdAt = kWall;
    track.video = QStringLiteral("Take.mov");
    track.events = {{0.5, Kind::Down, 1, 2, 0}};
    return track;
}

} // namespace

TEST(TrackRecorderSave, WritesTheFileBesideTheMovieAndSaysWhenDone)
{
    QTemporaryDir dir;
    // The older file is longer than the new track, so any leftover tail from an untruncated or
    // partial write would break the byte comparison.
    QFile old(dir.filePath(QStringLiteral("Take.zinnet.json")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older track that is longer than the new one will be, so a partial write would show");
    old.close();

    LogCapture log;
    bool done = false;
    QObject context;
    RecordingTrackRecorder::save(
        smallTrack(), dir.filePath(QStringLiteral("Take.mov")), &context, [&] { done = true; });
    waitFor([&] { return done; });
    ASSERT_TRUE(done);

    QFile written(dir.filePath(QStringLiteral("Take.zinnet.json")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), *smallTrack().encoded());
    // Hidden files are listed too, so any temporary file left beside the track would show here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Take.zinnet.json")});
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[screen-recording]")), 0);
}

TEST(TrackRecorderSave, LogsAFolderThatCantBeWrittenAndLeavesNoPartialFile)
{
    // A "folder" that is a plain file can't take the track whatever the process's rights.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Videos"));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LogCapture log;
    bool done = false;
    // Without a context the callback still runs, which is what lets the test wait on done.
    RecordingTrackRecorder::save(smallTrack(), folder + QStringLiteral("/Take.mov"), nullptr, [&] { done = true; });
    waitFor([&] { return done; });
    ASSERT_TRUE(done);
    EXPECT_EQ(
        log.count(QStringLiteral("zinnet[screen-recording] error: Could not write the pointer track: Not a directory")),
        1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
    // The failed save leaves only the blocking file, with no partial track anywhere.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("Videos")});
}

TEST(TrackRecorderSave, SkipsTheCallbackOfAContextThatWentAway)
{
    QTemporaryDir dir;
    bool called = false;
    auto context = std::make_unique<QObject>();
    RecordingTrackRecorder::save(
        smallTrack(), dir.filePath(QStringLiteral("Take.mov")), context.get(), [&] { called = true; });
    // The context goes away right after save, before the background write can finish.
    context.reset();
    const QString path = dir.filePath(QStringLiteral("Take.zinnet.json"));
    waitFor([&] { return QFile::exists(path); });
    // Events are pumped, the pool drained and events pumped again, so a queued callback would have
    // had its chance to run before the check.
    QEventLoop().processEvents(QEventLoop::AllEvents, 100);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_TRUE(QFile::exists(path));
}
