// MoviePlayerTest.cpp: the preview's player on movies made by ffmpeg, on the test desktop. After a seek
// it shows exactly the frame of that time, drawn through the plan as the export draws it, with the marker
// where the plan's crop predicts; a plan set while playing takes effect without a restart; playing on
// past the end wraps to the start without a gap, also in a movie whose header claims far more than its pictures
// last; a file without video is no player. The movie's tone
// reaches the null sink's monitor while unmuted and playing, and nothing does while muted or paused; after the
// file is renamed it plays from the new name, and a sound that can't be opened is logged and signalled.
// Not covered: a sound server that vanishes while the preview plays (the stream's own tests cover it).
#include "media/MoviePlayer.h"

#include "media/MovieReader.h"
#include "recordings/FrameRenderer.h"
#include "recordings/RenderPlan.h"
#include "support/BuildTree.h"
#include "support/LogCapture.h"
#include "support/MovieMaker.h"
#include "support/SecondSink.h"
#include "support/SoundCapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QTemporaryDir *s_dir = nullptr;

QString markerPath()
{
    return s_dir->filePath(QStringLiteral("marker.mov"));
}

// The frame a reader decodes for movie time `t`: the last one that starts at or before it.
std::optional<MovieReader::VideoFrame> frameAt(const QString &path, double t)
{
    const std::unique_ptr<MovieReader> reader = MovieReader::open(path);
    std::optional<MovieReader::VideoFrame> onScreen;
    while (reader) {
        std::optional<MovieReader::VideoFrame> frame = reader->nextVideoFrame();
        if (!frame || frame->time > t + 1e-4)
            break;
        onScreen = std::move(frame);
    }
    return onScreen;
}

// Waits until `done` holds, running the event loop; false after `seconds`.
bool waitFor(const std::function<bool()> &done, double seconds = 5)
{
    return QTest::qWaitFor(done, int(seconds * 1000));
}

class MoviePlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        MovieMaker::markerMovie(markerPath());
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
};

} // namespace

TEST_F(MoviePlayerTest, SeeksToTheExactFrameDrawnThroughThePlan)
{
    const RenderPlan plan = RenderPlan::zoom({{640, 360}, 30, 2}, MovieMaker::markerTrack(640, 360, 2));
    MoviePlayer player(markerPath());
    ASSERT_TRUE(player.isValid());
    EXPECT_DOUBLE_EQ(player.duration(), 2.0);
    EXPECT_TRUE(player.isMuted());
    EXPECT_FALSE(player.isPlaying());
    ASSERT_TRUE(waitFor([&] { return !player.currentFrame().isNull(); })) << "paused, the first frame shows";
    EXPECT_DOUBLE_EQ(player.currentFrameTime(), 0.0);
    EXPECT_EQ(player.currentFrame().size(), QSize(640, 360));

    player.setComposition(FrameRenderer::composition(plan));
    EXPECT_EQ(player.currentFrame().size(), plan.outputSize()) << "the shown frame is drawn again at once";

    const double targets[] = {0.5, 1.234, 0.0, 1.99, 1.0 / 30, 7.0};
    for (double target : targets) {
        SCOPED_TRACE(target);
        player.seek(target);
        const double expected = std::floor(std::min(target, 1.99) * 30 + 1e-3) / 30;
        ASSERT_TRUE(waitFor([&] { return std::abs(player.currentFrameTime() - expected) < 1e-3; }))
            << "shows " << player.currentFrameTime();
        EXPECT_NEAR(player.position(), std::min(target, 2.0), 1e-5) << "paused, the playhead stays";
        const std::optional<MovieReader::VideoFrame> source = frameAt(markerPath(), expected);
        ASSERT_TRUE(source);
        EXPECT_EQ(player.currentFrame(), FrameRenderer::render(source->image, plan, source->time))
            << "what is previewed is what is saved";
        const QRectF crop = plan.crop(source->time);
        const QPointF marker = MovieMaker::brightCentre(source->image);
        const QPointF found = MovieMaker::brightCentre(player.currentFrame());
        EXPECT_NEAR(found.x(), (marker.x() - crop.x()) * plan.outputSize().width() / crop.width(), 1.0);
        EXPECT_NEAR(found.y(), (marker.y() - crop.y()) * plan.outputSize().height() / crop.height(), 1.0);
    }
}

TEST_F(MoviePlayerTest, PlaysOnThroughAPlanChange)
{
    MoviePlayer player(markerPath());
    ASSERT_TRUE(player.isValid());
    player.seek(0.5);
    player.play();
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(waitFor([&] { return player.currentFrameTime() >= 0.7; }));
    const double before = player.position();
    player.setComposition(FrameRenderer::composition(RenderPlan::clip({{640, 360}, 30, 2}, std::nullopt)));
    EXPECT_EQ(player.currentFrame().size(), QSize(1080, 1920)) << "the frame shown is drawn again at once";
    EXPECT_TRUE(player.hasComposition());
    EXPECT_GE(player.position(), before) << "a new plan doesn't restart the movie";
    ASSERT_TRUE(waitFor([&] { return player.currentFrameTime() >= 1.2; }));
    EXPECT_EQ(player.currentFrame().size(), QSize(1080, 1920));

    player.setComposition(nullptr);
    EXPECT_EQ(player.currentFrame().size(), QSize(640, 360)) << "none: the movie as it is";
    player.pause();
    const double paused = player.position();
    QTest::qWait(200);
    EXPECT_DOUBLE_EQ(player.position(), paused) << "paused, the playhead stands";
}

TEST_F(MoviePlayerTest, WrapsAtTheEndWithoutAGap)
{
    MoviePlayer player(markerPath());
    ASSERT_TRUE(player.isValid());
    std::vector<std::pair<double, double>> shown; // frame time, when it showed
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&player, &MoviePlayer::frameChanged, &player,
        [&] { shown.emplace_back(player.currentFrameTime(), clock.elapsed() / 1000.0); });
    player.seek(1.5);
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.currentFrameTime() >= 0.3 && player.currentFrameTime() < 1.0; }))
        << "the loop came round";
    EXPECT_LT(player.position(), 1.0);
    // The last frame before the end and the first after it are as far apart as their movie times say.
    const auto wrap = std::adjacent_find(
        shown.begin(), shown.end(), [](const auto &a, const auto &b) { return b.first < a.first; });
    ASSERT_NE(wrap, shown.end());
    const double movieGap = (player.duration() - wrap->first) + (wrap + 1)->first;
    EXPECT_NEAR((wrap + 1)->second - wrap->second, movieGap, 0.15) << "the loop has no gap";
}

// A header may claim any length (this one 49 days for 0.6 s of pictures): the loop goes by the pictures, as the
// exports and the preview's details do, or the preview would hold the last frame for weeks.
TEST_F(MoviePlayerTest, LoopsOverThePicturesWhateverTheHeaderClaims)
{
    MoviePlayer player(BuildTree::fixture("mvhd-duration-49days.mov"));
    ASSERT_TRUE(player.isValid());
    EXPECT_NEAR(player.duration(), 0.6, 1e-6);
    double last = -1;
    bool cameRound = false;
    QObject::connect(&player, &MoviePlayer::frameChanged, &player, [&] {
        cameRound = cameRound || player.currentFrameTime() < last;
        last = player.currentFrameTime();
    });
    player.play();
    EXPECT_TRUE(waitFor([&] { return cameRound; })) << "the loop came round";
    EXPECT_LT(player.position(), 0.6);
}

TEST_F(MoviePlayerTest, AFileWithoutVideoIsNoPlayer)
{
    const QString sound = s_dir->filePath(QStringLiteral("sound.m4a"));
    ASSERT_TRUE(MovieMaker::ffmpeg(MovieMaker::lavfi(QStringLiteral("sine=frequency=440:duration=1")) << sound));
    for (const QString &path : {sound, s_dir->filePath(QStringLiteral("missing.mov"))}) {
        SCOPED_TRACE(path.toStdString());
        MoviePlayer player(path);
        EXPECT_FALSE(player.isValid());
        player.play();
        player.seek(0.5);
        EXPECT_TRUE(player.currentFrame().isNull());
    }
}

TEST_F(MoviePlayerTest, PlaysItsToneOnlyWhileUnmuted)
{
    SoundCapture capture(SecondSink::testSink() + QStringLiteral(".monitor"));
    ASSERT_TRUE(capture.waitForFrames(4800, 2.0)) << qPrintable(capture.error());
    ASSERT_TRUE(capture.waitForQuiet(4800, 0.01f, 3.0));

    MoviePlayer player(markerPath());
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.currentFrameTime() > 0.2; }));
    std::size_t from = capture.frames();
    QTest::qWait(500);
    EXPECT_LT(capture.peak(from, capture.frames()), 0.01f) << "muted: nothing plays";

    player.setMuted(false);
    from = capture.frames();
    ASSERT_TRUE(capture.waitForSound(from, 0.1f, 2.0)) << "unmuted: the tone plays";
    QTest::qWait(600);
    EXPECT_GT(capture.peak(capture.frames() - 4800, capture.frames()), 0.1f) << "and goes on";

    player.setMuted(true);
    EXPECT_TRUE(capture.waitForQuiet(4800, 0.01f, 2.0)) << "muted again: the tone stops";

    player.setMuted(false);
    ASSERT_TRUE(capture.waitForSound(capture.frames(), 0.1f, 2.0));
    player.pause();
    EXPECT_TRUE(capture.waitForQuiet(4800, 0.01f, 2.0)) << "paused: the tone stops";
}

// The preview's rename moves the file while the player shows it: the sound, opened afresh each time it
// starts, must find the file under its new name.
TEST_F(MoviePlayerTest, PlaysItsToneAfterTheFileIsRenamed)
{
    SoundCapture capture(SecondSink::testSink() + QStringLiteral(".monitor"));
    ASSERT_TRUE(capture.waitForFrames(4800, 2.0)) << qPrintable(capture.error());
    const QString before = s_dir->filePath(QStringLiteral("before.mov"));
    const QString after = s_dir->filePath(QStringLiteral("after.mov"));
    ASSERT_TRUE(QFile::copy(markerPath(), before));

    MoviePlayer player(before);
    QSignalSpy failed(&player, &MoviePlayer::soundFailed);
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.currentFrameTime() > 0.1; }));
    ASSERT_TRUE(QFile::rename(before, after));
    player.setPath(after);
    EXPECT_EQ(player.path(), after);
    player.setMuted(false);
    EXPECT_TRUE(capture.waitForSound(capture.frames(), 0.1f, 2.0)) << "the tone plays from the renamed file";
    EXPECT_EQ(failed.count(), 0);
    player.pause();
    QFile::remove(after);
}

// A sound that can't be opened is said, in the log and by a signal, never just silence.
TEST_F(MoviePlayerTest, SaysWhenItsSoundCantPlay)
{
    const QString path = s_dir->filePath(QStringLiteral("going.mov"));
    ASSERT_TRUE(QFile::copy(markerPath(), path));
    MoviePlayer player(path);
    QSignalSpy failed(&player, &MoviePlayer::soundFailed);
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.currentFrameTime() > 0.1; }));
    ASSERT_TRUE(QFile::remove(path)); // gone under it, as a rename elsewhere would make it
    LogCapture log;
    player.setMuted(false);
    ASSERT_TRUE(waitFor([&] { return failed.count() > 0; }));
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("going.mov")));
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[screen-recording] notice: The preview's sound can't play: ")), 1);
    EXPECT_TRUE(player.isPlaying()) << "the picture goes on";
}
