// MovieFactsTest.cpp: what is read from real movies made by ffmpeg: facts (duration, stored size; a header's
// made-up length is not taken), posters (time, rotation, size, the cache) and the audio check's four answers,
// including the exact threshold and the 600-second window. A decoder that exists but won't open can't be made
// here, so "unknown" is not covered.
#include "media/MovieReader.h"
#include "recordings/AudioCheck.h"
#include "recordings/RecordingInfo.h"
#include "support/BuildTree.h"
#include "support/MovieMaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using MovieMaker::ffmpeg;

QTemporaryDir *s_dir = nullptr;

QString fixture(const char *name)
{
    return s_dir->filePath(QString::fromLatin1(name));
}

// Sets the display matrix of the first track to a quarter turn clockwise, as a camera held upright
// writes it (ffmpeg 5.1 can't write one itself).
void turnQuarterClockwise(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray data = file.readAll();
    const qsizetype at = data.indexOf("tkhd");
    ASSERT_GT(at, 0);
    const qsizetype matrix = at + 4 + (data.at(at + 4) == 0 ? 40 : 52);
    const qint32 values[9] = {0, 0x10000, 0, -0x10000, 0, 0, 0, 0, 0x40000000};
    for (int i = 0; i < 9; ++i) {
        const quint32 v = quint32(values[i]);
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        data.replace(matrix + i * 4, 4, bytes, 4);
    }
    file.seek(0);
    file.write(data);
}

class MovieFacts : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const auto lavfi = [](const char *graph) {
            return QStringList {
                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QString::fromLatin1(graph)};
        };
        const QStringList h264 {
            QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")};
        ffmpeg(lavfi("testsrc=size=640x480:rate=30:duration=2") + h264 << fixture("vga.mov"));
        ffmpeg(lavfi("testsrc=size=1920x1080:rate=30:duration=1") + h264 << fixture("hd.mp4"));
        ffmpeg(lavfi("testsrc=size=320x240:rate=30:duration=0.3") + h264 << fixture("short.mov"));
        // Left half red, right half blue, then turned a quarter clockwise when shown: red on top.
        ffmpeg(QStringList {QStringLiteral("-filter_complex"),
                   QStringLiteral("color=red:s=320x480:d=1,format=yuv420p[l];color=blue:s=320x480:d=1,format=yuv420p[r]"
                                  ";[l][r]hstack")}
                + h264
            << fixture("turned.mov"));
        turnQuarterClockwise(fixture("turned.mov"));
        ffmpeg(lavfi("sine=frequency=440:duration=1")
            << QStringLiteral("-c:a") << QStringLiteral("aac") << fixture("audio-only.mov"));
        ffmpeg(lavfi("anullsrc=r=48000:cl=stereo:d=2")
            << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le") << fixture("silence.mov"));
        ffmpeg(lavfi("aevalsrc=if(eq(n\\,4000)\\,-0.5\\,0):s=48000:d=1")
            << QStringLiteral("-c:a") << QStringLiteral("pcm_f32le") << fixture("one-sample.mov"));
        ffmpeg(lavfi("aevalsrc=if(mod(n\\,2)\\,0.001\\,-0.001):s=48000:d=1")
            << QStringLiteral("-c:a") << QStringLiteral("pcm_f32le") << fixture("threshold.mov"));
        ffmpeg(lavfi("aevalsrc=if(gte(t\\,600.5)\\,0.5\\,0):s=8000:d=601")
            << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le") << fixture("late.mov"));
        ffmpeg(lavfi("testsrc=size=320x240:rate=30:duration=1") + lavfi("sine=frequency=440:duration=1") + h264
            << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-shortest") << fixture("tone.mov"));
        QFile text(fixture("notes.mov"));
        if (text.open(QIODevice::WriteOnly))
            text.write("this is not a movie\n");
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
};

} // namespace

TEST_F(MovieFacts, ReadsDurationAndStoredSize)
{
    const std::optional<RecordingInfo::Facts> vga = RecordingInfo::readFacts(fixture("vga.mov"));
    ASSERT_TRUE(vga);
    EXPECT_NEAR(vga->duration, 2.0, 0.05);
    EXPECT_EQ(vga->pixelSize, QSize(640, 480));

    const std::optional<RecordingInfo::Facts> turned = RecordingInfo::readFacts(fixture("turned.mov"));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->pixelSize, QSize(640, 480)) << "the stored size, not the shown one";

    for (const char *none : {"audio-only.mov", "notes.mov", "missing.mov"}) {
        SCOPED_TRACE(none);
        EXPECT_FALSE(RecordingInfo::readFacts(fixture(none)));
    }
}

// The length shown on a card and in the preview is how long the picture lasts, as the exports take it: a
// container header may claim far more than the movie holds (0.6 s of pictures under a 49-day header).
TEST_F(MovieFacts, TheLengthIsThePicturesNotTheHeadersClaim)
{
    const std::pair<QString, double> cases[] = {
        {fixture("vga.mov"), 2.0},
        {BuildTree::fixture("mvhd-duration-49days.mov"), 0.6},
    };
    for (const auto &[path, seconds] : cases) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<RecordingInfo::Facts> facts = RecordingInfo::readFacts(path);
        ASSERT_TRUE(facts);
        EXPECT_NEAR(facts->duration, seconds, 0.05);
    }
}

// The check after a recording: only a file read to the end of the question may count as no movie; one the
// deadline cut short is undecided, and the recorder keeps it.
TEST_F(MovieFacts, TellsNoMovieFromAnAnswerCutShort)
{
    QFile(fixture("empty.mov")).open(QIODevice::WriteOnly);
    const std::pair<const char *, MovieReader::Readability> cases[] = {
        {"vga.mov", MovieReader::Readability::Movie},
        {"hd.mp4", MovieReader::Readability::Movie},
        {"notes.mov", MovieReader::Readability::NotMovie},
        {"audio-only.mov", MovieReader::Readability::NotMovie},
        {"empty.mov", MovieReader::Readability::NotMovie},
        {"missing.mov", MovieReader::Readability::NotMovie},
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MovieReader::check(fixture(name), 10), expected);
    }
    // No time at all: the reading is interrupted before it can tell, which is no "no".
    EXPECT_EQ(MovieReader::check(fixture("vga.mov"), 0), MovieReader::Readability::Undecided);
}

TEST_F(MovieFacts, ReadsWhatARenderPlanNeeds)
{
    const Expected<RenderPlan::Source> vga = RecordingInfo::readRenderSource(fixture("vga.mov"));
    ASSERT_TRUE(vga);
    EXPECT_EQ(vga->videoSize, QSize(640, 480));
    EXPECT_NEAR(vga->nominalRate, 30, 0.01);
    EXPECT_NEAR(vga->duration, 2, 0.05);
    for (const char *none : {"audio-only.mov", "notes.mov"}) {
        SCOPED_TRACE(none);
        const Expected<RenderPlan::Source> source = RecordingInfo::readRenderSource(fixture(none));
        ASSERT_FALSE(source);
        EXPECT_EQ(source.error().message, QStringLiteral("The recording has no video track."));
    }
}

TEST_F(MovieFacts, AnswersOnTheMainThread)
{
    QEventLoop loop;
    std::optional<RecordingInfo::Facts> answer;
    bool answered = false;
    QObject context;
    RecordingInfo::facts(fixture("vga.mov"), &context, [&](std::optional<RecordingInfo::Facts> facts) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        answer = facts;
        answered = true;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->pixelSize, QSize(640, 480));
}

TEST_F(MovieFacts, MakesUprightPostersWithinTheBox)
{
    struct Case
    {
        const char *movie;
        QSize size;
    };
    const Case cases[] = {
        {"vga.mov", {520, 390}}, {"hd.mp4", {520, 293}}, {"turned.mov", {390, 520}},
        {"short.mov", {320, 240}}, // shorter than the poster time, and never enlarged
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.movie);
        const std::optional<QImage> poster = RecordingInfo::readPoster(fixture(c.movie));
        ASSERT_TRUE(poster);
        EXPECT_EQ(poster->size(), c.size);
    }

    const QImage turned = *RecordingInfo::readPoster(fixture("turned.mov"));
    const QColor top = turned.pixelColor(turned.width() / 2, turned.height() / 4);
    const QColor bottom = turned.pixelColor(turned.width() / 2, turned.height() * 3 / 4);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.blue(), 60);
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_LT(bottom.red(), 60);

    for (const char *none : {"audio-only.mov", "notes.mov", "missing.mov"}) {
        SCOPED_TRACE(none);
        EXPECT_FALSE(RecordingInfo::readPoster(fixture(none)));
    }
}

TEST_F(MovieFacts, KeepsPostersForTheRunButNotFailures)
{
    const QString path = s_dir->filePath(QStringLiteral("cached.mov"));
    EXPECT_FALSE(RecordingInfo::readPoster(path)) << "nothing there yet";
    ASSERT_TRUE(QFile::copy(fixture("hd.mp4"), path));
    const std::optional<QImage> first = RecordingInfo::readPoster(path);
    ASSERT_TRUE(first) << "a failure was not cached";
    // With the file gone, only the cache can answer: a second request decodes nothing.
    ASSERT_TRUE(QFile::remove(path));
    const std::optional<QImage> second = RecordingInfo::readPoster(path);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->size(), first->size());
}

TEST_F(MovieFacts, ChecksWhetherTheSoundIsAudible)
{
    using R = AudioCheck::Result;
    struct Case
    {
        const char *movie;
        R result;
    };
    const Case cases[] = {
        {"tone.mov", R::Sound},
        {"one-sample.mov", R::Sound},
        {"silence.mov", R::Silent},
        {"threshold.mov", R::Silent}, // exactly ±0.001 is not audible
        {"late.mov", R::Silent}, // the first sound comes after 600 s
        {"vga.mov", R::NoAudioTrack},
        {"notes.mov", R::NoAudioTrack},
        {"missing.mov", R::NoAudioTrack},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.movie);
        EXPECT_EQ(AudioCheck::checkNow(fixture(c.movie)), c.result);
    }
}
