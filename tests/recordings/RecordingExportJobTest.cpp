// RecordingExportJobTest.cpp: saving movies that ffmpeg makes in every form, checked with ffprobe: the
// clip's size, rate and untouched sound; the zoomed copy's even size and held rate; the MP4's unchanged
// packets with the index first; the MOV copy's bytes and track; the GIF's frame count, size, loop block
// and delays, also for a container that claims more than its video holds; the clip and the zoomed copy of a
// movie whose header claims ten times its length, or 49 days (fixtures/), end with its picture, and a capture
// that dropped frames is copied at its 60 frames a second; FFmpeg's remarks on a GIF are debug lines under
// "screen-recording". The clip's and the zoomed copy's frames show the recording's marker where the plan's crop
// of their time puts it. Progress: the MP4's ticks in
// virtual time then exactly 1.0; the GIF's steps of 0.95 / n. Cancels and failures leave the old
// destination as it was, no temporary file, and one log line for a failure only.
// Not covered: a full disk during the rename (the rename itself can't fail half-way).
#include "recordings/RecordingExportJob.h"

#include "base/Log.h"
#include "base/Scheduler.h"
#include "media/FfmpegLog.h"
#include "media/MediaLibraries.h"
#include "media/MovieReader.h"
#include "recordings/GifMaker.h"
#include "recordings/RecordingInfo.h"
#include "recordings/RenderPlan.h"
#include "support/BuildTree.h"
#include "support/LogCapture.h"
#include "support/MovieMaker.h"
#include "support/MovieProbe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QTemporaryDir *s_dir = nullptr;

QString fixture(const char *name)
{
    return s_dir->filePath(QString::fromLatin1(name));
}

// Multiplies the duration the movie header ("mvhd", version 0) claims by `factor`, leaving the streams as
// they are.
void claimLonger(const QString &path, quint32 factor)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype header = bytes.indexOf("mvhd");
    ASSERT_GT(header, 0);
    ASSERT_EQ(bytes[header + 4], 0) << "version 0";
    auto *duration = reinterpret_cast<uchar *>(bytes.data() + header + 20);
    qToBigEndian<quint32>(qFromBigEndian<quint32>(duration) * factor, duration);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What one job reported.
struct JobRun
{
    std::vector<double> progress;
    int finishes = 0;
    RecordingExportJob::Outcome outcome;
    bool progressAfterFinish = false;
};

// Runs a job to its end, moving the virtual scheduler on 0.1 s at a time while the work runs;
// `whenStarted` runs once the first progress arrived (for a cancel in the middle).
JobRun runJob(RecordingFormat format, const QString &source, const QString &destination,
    std::function<void(RecordingExportJob &)> whenStarted = {}, double timeout = 120)
{
    VirtualScheduler scheduler;
    RecordingExportJob job(format, source, destination, scheduler);
    JobRun run;
    job.onProgress = [&](double value) {
        run.progressAfterFinish = run.progressAfterFinish || run.finishes > 0;
        run.progress.push_back(value);
    };
    job.onFinish = [&](const RecordingExportJob::Outcome &outcome) {
        ++run.finishes;
        run.outcome = outcome;
    };
    job.start();
    bool told = false;
    QElapsedTimer elapsed;
    elapsed.start();
    while (run.finishes == 0 && elapsed.elapsed() < timeout * 1000) {
        QTest::qWait(10);
        scheduler.advance(RecordingExportJob::kProgressInterval);
        if (whenStarted && !told && !run.progress.empty()) {
            told = true;
            whenStarted(job);
        }
    }
    QTest::qWait(50); // nothing more arrives
    EXPECT_EQ(run.finishes, 1);
    EXPECT_FALSE(run.progressAfterFinish);
    return run;
}

// The hidden temporary files left in a folder.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden);
}

QString probeValue(const QString &path, const QString &entries, const QString &stream = QStringLiteral("v:0"))
{
    return MovieMaker::ffprobe({QStringLiteral("-select_streams"), stream, QStringLiteral("-show_entries"), entries,
                                   QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path})
        .trimmed();
}

class RecordingExportJobTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        using MovieMaker::ffmpeg;
        using MovieMaker::h264;
        using MovieMaker::lavfi;
        // A recording with sound and a pointer track that follows its marker.
        MovieMaker::markerMovie(fixture("clicks.mov"), QStringLiteral("640x360"), 3, 30, true);
        write(RecordingTrack::trackPath(fixture("clicks.mov")), *MovieMaker::markerTrack(640, 360, 3).encoded());
        // Odd sides need a picture without chroma subsampling.
        ffmpeg(lavfi(QStringLiteral("testsrc=size=1001x601:rate=30:duration=1"))
            << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-pix_fmt")
            << QStringLiteral("yuv444p") << fixture("odd.mov"));
        ffmpeg(lavfi(QStringLiteral("testsrc=size=320x180:rate=60000/1001:duration=1")) + h264()
            << fixture("ntsc.mov"));
        ffmpeg(lavfi(QStringLiteral("sine=frequency=440:duration=1")) << QStringLiteral("-c:a")
                                                                          << QStringLiteral("aac")
                                                                          << fixture("sound.mov"));
        ffmpeg(lavfi(QStringLiteral("testsrc=size=160x90:rate=30:duration=10")) + h264() << fixture("ten.mov"));
        ffmpeg(lavfi(QStringLiteral("testsrc=size=160x90:rate=30:duration=20")) + h264() << fixture("twenty.mov"));
        ffmpeg(lavfi(QStringLiteral("testsrc=size=160x90:rate=30:duration=0.05")) + h264() << fixture("blink.mov"));
        ffmpeg(lavfi(QStringLiteral("testsrc=size=1920x1080:rate=30:duration=0.5")) + h264() << fixture("hd.mov"));
        // 1 s of video and sound in a container whose header claims 10 s.
        ffmpeg(lavfi(QStringLiteral("testsrc=size=160x90:rate=30:duration=1"))
            + lavfi(QStringLiteral("sine=frequency=440:duration=1")) + h264()
            << QStringLiteral("-c:a") << QStringLiteral("aac") << fixture("claims-ten.mov"));
        claimLonger(fixture("claims-ten.mov"), 10);
        // A capture that dropped frames: frames on a 60-a-second clock, one in four missing.
        ffmpeg(lavfi(QStringLiteral("testsrc=size=160x90:rate=60:duration=1,select='not(eq(mod(n\\,4)\\,3))'"))
            + h264() << QStringLiteral("-fps_mode") << QStringLiteral("passthrough") << fixture("dropped.mov"));
        // 3 s of video in a container that lasts 60 s (its sound runs on).
        ffmpeg(lavfi(QStringLiteral("testsrc=size=160x90:rate=30:duration=3"))
            + lavfi(QStringLiteral("anullsrc=r=48000:cl=stereo:d=60")) + h264()
            << QStringLiteral("-c:a") << QStringLiteral("aac") << fixture("long-claim.mov"));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    QTemporaryDir out;
    QString target(const char *name) const { return out.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST(RecordingFormat, TextForms)
{
    const char *texts[] = {"mov", "mp4", "gif", "clip", "zoom"};
    for (std::size_t i = 0; i < kAllRecordingFormats.size(); ++i) {
        EXPECT_EQ(recordingFormatText(kAllRecordingFormats[i]), QLatin1String(texts[i]));
        EXPECT_EQ(recordingFormatFromText(QLatin1String(texts[i])), kAllRecordingFormats[i]);
    }
    EXPECT_FALSE(recordingFormatFromText(QStringLiteral("MOV")));
    EXPECT_FALSE(recordingFormatFromText(QString()));
}

TEST(GifMaker, FrameCountsSizesAndStarts)
{
    const struct
    {
        double duration;
        int frames;
    } counts[] = {{10, 120}, {20, 180}, {15, 180}, {0.05, 1}, {0, 1}, {-3, 1}, {std::nan(""), 1},
        {std::numeric_limits<double>::infinity(), 1}, {1.0 / 12, 1}, {2.0 / 12, 2}};
    for (const auto &c : counts)
        EXPECT_EQ(GifMaker::frameCount(c.duration), c.frames) << c.duration;
    EXPECT_EQ(GifMaker::fittedSize({1920, 1080}), QSize(480, 270));
    EXPECT_EQ(GifMaker::fittedSize({1080, 1920}), QSize(480, 853));
    EXPECT_EQ(GifMaker::fittedSize({320, 4000}), QSize(154, 1920));
    EXPECT_EQ(GifMaker::fittedSize({200, 100}), QSize(200, 100)) << "never enlarged";
    const long long starts[] = {0, 8, 17, 25, 33, 42, 50, 58, 67, 75, 83, 92, 100};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(GifMaker::frameStart(i), starts[i]) << i;
}

TEST_F(RecordingExportJobTest, MakesTheVerticalClipWithTheSoundUntouched)
{
    const JobRun run = runJob(RecordingFormat::Clip, fixture("clicks.mov"), target("clip.mov"));
    ASSERT_TRUE(run.outcome && *run.outcome) << qPrintable(run.outcome && !*run.outcome ? run.outcome->error().message : QString());
    EXPECT_EQ(run.outcome->value(), target("clip.mov"));
    ASSERT_FALSE(run.progress.empty());
    EXPECT_EQ(run.progress.back(), 1.0);
    const std::optional<MovieFacts> clip = MovieProbe::probe(target("clip.mov"));
    const std::optional<MovieFacts> source = MovieProbe::probe(fixture("clicks.mov"));
    ASSERT_TRUE(clip && source);
    EXPECT_EQ(clip->majorBrand, QLatin1String("qt  "));
    const MovieStream *video = clip->first(QStringLiteral("video"));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->codec, QLatin1String("h264"));
    EXPECT_EQ(QSize(video->width, video->height), QSize(1080, 1920));
    EXPECT_EQ(probeValue(target("clip.mov"), QStringLiteral("stream=r_frame_rate")), QLatin1String("30/1"));
    EXPECT_NEAR(clip->duration, source->duration, 0.1);
    const MovieStream *sound = clip->first(QStringLiteral("audio"));
    const MovieStream *sourceSound = source->first(QStringLiteral("audio"));
    ASSERT_TRUE(sound && sourceSound);
    EXPECT_EQ(sound->codec, sourceSound->codec);
    EXPECT_EQ(sound->sampleRate, sourceSound->sampleRate);
    EXPECT_EQ(sound->channels, sourceSound->channels);
    const QString packets = QStringLiteral("packet=size");
    EXPECT_EQ(probeValue(target("clip.mov"), packets, QStringLiteral("a:0")),
        probeValue(fixture("clicks.mov"), packets, QStringLiteral("a:0")))
        << "the sound's packets are copied as they were";
    EXPECT_TRUE(leftovers(out.path()).isEmpty());
}

TEST_F(RecordingExportJobTest, ClipAndZoomShowTheMarkerWhereThePlanPutsIt)
{
    for (RecordingFormat format : {RecordingFormat::Clip, RecordingFormat::Zoom}) {
        SCOPED_TRACE(qPrintable(recordingFormatText(format)));
        const JobRun run = runJob(format, fixture("clicks.mov"), target("saved.mov"));
        ASSERT_TRUE(run.outcome && *run.outcome);
        const std::unique_ptr<MovieReader> source = MovieReader::open(fixture("clicks.mov"));
        const std::unique_ptr<MovieReader> saved = MovieReader::open(target("saved.mov"));
        ASSERT_TRUE(source && saved);
        const Expected<RenderPlan::Source> movie = RecordingInfo::renderSource(*source);
        ASSERT_TRUE(movie);
        const std::optional<RecordingTrack> track = RecordingTrack::readBeside(fixture("clicks.mov"));
        const RenderPlan plan
            = format == RecordingFormat::Clip ? RenderPlan::clip(*movie, track) : RenderPlan::zoom(*movie, track);
        std::optional<MovieReader::VideoFrame> onScreen = source->nextVideoFrame();
        std::optional<MovieReader::VideoFrame> next = source->nextVideoFrame();
        int checked = 0;
        for (int k = 0; std::optional<MovieReader::VideoFrame> frame = saved->nextVideoFrame(); ++k) {
            const double time = double(k) / plan.frameRate();
            while (next && next->time <= time + 1e-6) {
                onScreen = std::move(next);
                next = source->nextVideoFrame();
            }
            ASSERT_TRUE(onScreen);
            if (k % 3 != 0) // every tenth of a second
                continue;
            SCOPED_TRACE(testing::Message() << "at " << time);
            const QPointF marker = MovieMaker::brightCentre(onScreen->image);
            const QRectF crop = plan.crop(time);
            if (!crop.adjusted(8, 8, -8, -8).contains(marker))
                continue; // the camera is still on its way to the pointer
            ASSERT_EQ(frame->image.size(), plan.outputSize());
            const QPointF expected((marker.x() - crop.x()) * plan.outputSize().width() / crop.width(),
                (marker.y() - crop.y()) * plan.outputSize().height() / crop.height());
            const QPointF found = MovieMaker::brightCentre(frame->image);
            EXPECT_NEAR(found.x(), expected.x(), 1.5);
            EXPECT_NEAR(found.y(), expected.y(), 1.5);
            ++checked;
        }
        EXPECT_GE(checked, 12) << "the camera keeps the pointer in view";
    }
}

TEST_F(RecordingExportJobTest, ZoomKeepsSidesEvenAndRatesHeld)
{
    const struct
    {
        const char *source;
        QSize size;
        const char *rate;
    } cases[] = {{"odd.mov", {1002, 602}, "30/1"}, {"ntsc.mov", {320, 180}, "60/1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const JobRun run = runJob(RecordingFormat::Zoom, fixture(c.source), target("zoom.mov"));
        ASSERT_TRUE(run.outcome && *run.outcome);
        const std::optional<MovieFacts> zoom = MovieProbe::probe(target("zoom.mov"));
        ASSERT_TRUE(zoom && zoom->first(QStringLiteral("video")));
        EXPECT_EQ(QSize(zoom->first(QStringLiteral("video"))->width, zoom->first(QStringLiteral("video"))->height),
            c.size);
        EXPECT_EQ(probeValue(target("zoom.mov"), QStringLiteral("stream=r_frame_rate")), QLatin1String(c.rate));
    }
}

TEST_F(RecordingExportJobTest, ClipAndZoomEndWithThePictureWhateverTheHeaderClaims)
{
    const QString claims49Days = BuildTree::path("tests/recordings/fixtures/mvhd-duration-49days.mov");
    const struct
    {
        QString source;
        RecordingFormat format;
        int frames;
        const char *rate;
    } cases[] = {
        {fixture("claims-ten.mov"), RecordingFormat::Clip, 30, "30/1"},
        {fixture("claims-ten.mov"), RecordingFormat::Zoom, 30, "30/1"},
        // 0.6 s at 10 frames a second: the zoomed copy's rate is held to 24.
        {claims49Days, RecordingFormat::Clip, 18, "30/1"},
        {claims49Days, RecordingFormat::Zoom, 15, "24/1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(recordingFormatText(c.format) + QLatin1Char(' ') + c.source));
        const JobRun run = runJob(c.format, c.source, target("copy.mov"), {}, 60);
        ASSERT_TRUE(run.outcome && *run.outcome);
        const std::optional<MovieFacts> copy = MovieProbe::probe(target("copy.mov"));
        ASSERT_TRUE(copy && copy->first(QStringLiteral("video")));
        const MovieStream &video = *copy->first(QStringLiteral("video"));
        EXPECT_EQ(video.frames, c.frames);
        EXPECT_EQ(probeValue(target("copy.mov"), QStringLiteral("stream=r_frame_rate")), QLatin1String(c.rate));
        EXPECT_LT(copy->duration, 1.1);
        EXPECT_TRUE(leftovers(out.path()).isEmpty());
    }
}

TEST_F(RecordingExportJobTest, ZoomKeepsTheRateOfACaptureThatDroppedFrames)
{
    ASSERT_NE(probeValue(fixture("dropped.mov"), QStringLiteral("stream=avg_frame_rate")), QLatin1String("60/1"));
    const JobRun run = runJob(RecordingFormat::Zoom, fixture("dropped.mov"), target("zoom.mov"));
    ASSERT_TRUE(run.outcome && *run.outcome);
    EXPECT_EQ(probeValue(target("zoom.mov"), QStringLiteral("stream=r_frame_rate")), QLatin1String("60/1"));
}

TEST_F(RecordingExportJobTest, Mp4KeepsEveryPacketWithTheIndexFirst)
{
    write(target("copy.mp4"), "an older file");
    const JobRun run = runJob(RecordingFormat::Mp4, fixture("clicks.mov"), target("copy.mp4"));
    ASSERT_TRUE(run.outcome && *run.outcome);
    for (const QString &stream : {QStringLiteral("v:0"), QStringLiteral("a:0")})
        EXPECT_EQ(probeValue(target("copy.mp4"), QStringLiteral("packet=size"), stream),
            probeValue(fixture("clicks.mov"), QStringLiteral("packet=size"), stream))
            << qPrintable(stream);
    const QByteArray bytes = contents(target("copy.mp4"));
    ASSERT_GT(bytes.indexOf("mdat"), 0);
    EXPECT_LT(bytes.indexOf("moov"), bytes.indexOf("mdat")) << "the index comes before the data";
    EXPECT_EQ(MovieProbe::probe(target("copy.mp4"))->majorBrand, QLatin1String("isom"));
    // Every tick of the virtual 0.1 s gave a value; they rise, and end with exactly 1.0.
    ASSERT_FALSE(run.progress.empty());
    EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
    EXPECT_EQ(run.progress.back(), 1.0);
    EXPECT_EQ(std::count(run.progress.begin(), run.progress.end(), 1.0), 1);
}

TEST_F(RecordingExportJobTest, MovCopiesTheBytesAndTheTrack)
{
    const JobRun run = runJob(RecordingFormat::Mov, fixture("clicks.mov"), target("copy.mov"));
    ASSERT_TRUE(run.outcome && *run.outcome);
    EXPECT_EQ(contents(target("copy.mov")), contents(fixture("clicks.mov")));
    EXPECT_EQ(contents(RecordingTrack::trackPath(target("copy.mov"))),
        contents(RecordingTrack::trackPath(fixture("clicks.mov"))));
    EXPECT_EQ(run.progress, std::vector<double> {1.0});
    EXPECT_TRUE(leftovers(out.path()).isEmpty());
}

TEST_F(RecordingExportJobTest, GifsCountTheirFramesAndLoop)
{
    const struct
    {
        const char *source;
        int frames;
        QSize size;
    } cases[] = {{"ten.mov", 120, {160, 90}}, {"twenty.mov", 180, {160, 90}}, {"blink.mov", 1, {160, 90}},
        {"hd.mov", 6, {480, 270}}, {"long-claim.mov", 36, {160, 90}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const JobRun run = runJob(RecordingFormat::Gif, fixture(c.source), target("movie.gif"));
        ASSERT_TRUE(run.outcome && *run.outcome);
        const std::optional<MovieFacts> gif = MovieProbe::probe(target("movie.gif"));
        ASSERT_TRUE(gif && gif->first(QStringLiteral("video")));
        const MovieStream &video = *gif->first(QStringLiteral("video"));
        EXPECT_EQ(video.codec, QLatin1String("gif"));
        EXPECT_EQ(video.frames, c.frames);
        EXPECT_EQ(QSize(video.width, video.height), c.size);
        const QByteArray bytes = contents(target("movie.gif"));
        const qsizetype loop = bytes.indexOf("NETSCAPE2.0");
        ASSERT_GT(loop, 0);
        EXPECT_EQ(bytes.mid(loop + 11, 5), QByteArray("\x03\x01\x00\x00\x00", 5)) << "loops for ever";
        // Frames last 8 or 9 hundredths, together n / 12 s.
        const QStringList durations
            = probeValue(target("movie.gif"), QStringLiteral("packet=duration_time")).split(QLatin1Char('\n'));
        double total = 0;
        for (const QString &d : durations) {
            EXPECT_TRUE(d == QLatin1String("0.080000") || d == QLatin1String("0.090000")) << qPrintable(d);
            total += d.toDouble();
        }
        EXPECT_NEAR(total, c.frames / 12.0, 0.006);
        // Progress in steps of 0.95 / n, never above 0.95, then 1.0.
        ASSERT_EQ(int(run.progress.size()), c.frames + 1);
        for (int i = 0; i < c.frames; ++i)
            EXPECT_NEAR(run.progress[std::size_t(i)], (i + 1) * 0.95 / c.frames, 1e-9);
        EXPECT_EQ(run.progress.back(), 1.0);
    }
}

TEST_F(RecordingExportJobTest, FfmpegsRemarksOnAGifAreDebugLinesOfTheRecordingsSide)
{
    FfmpegLog::route();
    ASSERT_TRUE(MediaLibraries::load()); // its own line is the sound side's
    LogCapture log;
    log.showDebug(lcScreenRecording());
    const JobRun run = runJob(RecordingFormat::Gif, fixture("ten.mov"), target("movie.gif"));
    ASSERT_TRUE(run.outcome && *run.outcome);
    // The palette of a picture with few colours holds some twice: palettegen says so for each, which changes
    // nothing in the GIF.
    EXPECT_GT(log.countStartingWith(QStringLiteral("zinnet[screen-recording] debug: [Parsed_palettegen")), 0);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[screen-recording] info: [")), 0)
        << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[sound]")), 0);
}

TEST_F(RecordingExportJobTest, ACancelLeavesTheOldDestinationAndNoTemporaryFile)
{
    const struct
    {
        RecordingFormat format;
        const char *source;
        bool atOnce; // cancelled right after start, before any progress can come
        // Cancelled before the start: a copy is over within a millisecond, so a cancel just after the start
        // may come after it has replaced the destination (and the job then rightly reports the copy).
        bool first = false;
    } cases[] = {{RecordingFormat::Mp4, "clicks.mov", true}, {RecordingFormat::Clip, "clicks.mov", false},
        {RecordingFormat::Gif, "twenty.mov", false}, {RecordingFormat::Mov, "clicks.mov", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(recordingFormatText(c.format)));
        write(target("saved"), "the old file");
        LogCapture log;
        VirtualScheduler scheduler;
        JobRun run;
        if (c.atOnce) {
            RecordingExportJob job(c.format, fixture(c.source), target("saved"), scheduler);
            job.onFinish = [&](const RecordingExportJob::Outcome &outcome) {
                ++run.finishes;
                run.outcome = outcome;
            };
            if (c.first)
                job.cancel();
            job.start();
            job.cancel();
            EXPECT_TRUE(job.isCancelled());
            EXPECT_TRUE(QTest::qWaitFor([&] { return run.finishes > 0; }, 60000));
        } else {
            run = runJob(c.format, fixture(c.source), target("saved"), [](RecordingExportJob &job) { job.cancel(); });
        }
        EXPECT_EQ(run.finishes, 1);
        EXPECT_FALSE(run.outcome) << "a cancel has no outcome";
        EXPECT_EQ(contents(target("saved")), QByteArray("the old file"));
        EXPECT_TRUE(leftovers(out.path()).isEmpty());
        EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[screen-recording] error")), 0);
    }
}

TEST_F(RecordingExportJobTest, FailuresLeaveNothingAndLogOnce)
{
    write(target("a-file"), "not a folder");
    write(target("saved.mov"), "the old file");
    const struct
    {
        RecordingFormat format;
        QString source;
        QString destination;
        QString message; // empty: any
    } cases[] = {
        {RecordingFormat::Clip, fixture("sound.mov"), target("saved.mov"),
            QStringLiteral("The recording has no video track.")},
        {RecordingFormat::Zoom, fixture("sound.mov"), target("saved.mov"),
            QStringLiteral("The recording has no video track.")},
        {RecordingFormat::Gif, fixture("sound.mov"), target("saved.mov"), QStringLiteral("The export failed.")},
        {RecordingFormat::Mp4, fixture("clicks.mov"), target("a-file") + QStringLiteral("/copy.mp4"), {}},
        {RecordingFormat::Mov, fixture("clicks.mov"), fixture("clicks.mov"), {}},
        {RecordingFormat::Mp4, fixture("missing.mov"), target("saved.mov"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(recordingFormatText(c.format) + QLatin1Char(' ') + c.destination));
        const QByteArray sourceBytes = contents(c.source);
        LogCapture log;
        const JobRun run = runJob(c.format, c.source, c.destination);
        ASSERT_TRUE(run.outcome);
        ASSERT_FALSE(*run.outcome);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(run.outcome->error().message, c.message);
        }
        EXPECT_EQ(log.count(QStringLiteral("zinnet[screen-recording] error: Export %1 failed: %2")
                                .arg(recordingFormatText(c.format), run.outcome->error().message)),
            1);
        EXPECT_EQ(contents(target("saved.mov")), QByteArray("the old file"));
        EXPECT_EQ(contents(c.source), sourceBytes) << "the source is never changed";
        EXPECT_TRUE(leftovers(out.path()).isEmpty());
    }
}
