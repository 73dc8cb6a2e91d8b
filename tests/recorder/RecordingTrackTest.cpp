// RecordingTrackTest.cpp: the pointer-track file: exact bytes of a known track, the number rule, the
// lenient reader's table (what is refused, what falls back, what is clamped), a round trip and the
// file's place beside the movie, where a named pipe of the track's name is never opened. The JSON parser itself is Qt's and is not tested here.
#include "recorder/RecordingTrack.h"
#include "support/FifoTrap.h"

#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2030, 1, 2), QTime(3, 4, 5), QTimeZone::utc());

RecordingTrack goldenTrack()
{
    RecordingTrack track;
    track.capture = {1, QRectF(0, 0, 1280, 720), 1, 1280, 720};
    track.createdAt = QDateTime(QDate(2025, 3, 4), QTime(8, 5, 7), QTimeZone::utc());
    track.duration = 5.25;
    track.events = {{0, RecordingTrack::Kind::Move, 640, 360, -1}, {1.234, RecordingTrack::Kind::Down, 200, 150, 0}};
    track.video = QStringLiteral("Zinnet Recording 2025-03-04 at 09.05.07.mov");
    return track;
}

// A minimal acceptable file with `extra` spliced into the top level and `capture` as the capture object.
QByteArray file(const char *extra, const char *capture = R"({"width":100,"height":50})")
{
    return QByteArray(R"({"format":"zinnet.recording-track","version":1,"capture":)") + capture + extra + "}";
}

} // namespace

TEST(RecordingTrack, EncodesTheKnownTrackByteForByte)
{
    const Expected<QByteArray> bytes = goldenTrack().encoded();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes,
        QByteArray(R"({"capture":{"display":1,"height":720,"scale":1,"videoHeight":720,"videoWidth":1280,)"
                   R"("width":1280,"x":0,"y":0},"createdAt":"2025-03-04T08:05:07Z","duration":5.25,)"
                   R"("events":[[0,"move",640,360],[1.234,"down",200,150,0]],"format":"zinnet.recording-track",)"
                   R"("fps":60,"version":1,"video":"Zinnet Recording 2025-03-04 at 09.05.07.mov"})"));
}

TEST(RecordingTrack, WritesNumbersRoundedWithoutExponentOrTrailingZeros)
{
    struct Case
    {
        double value;
        int places;
        const char *text;
    };
    const Case cases[] = {
        {12.5, 3, "12.5"}, {7.0, 3, "7"}, {0.0004, 3, "0"}, {1.23456, 3, "1.235"}, {-0.04, 1, "0"}, {-0.0, 3, "0"},
        {123456.78, 1, "123456.8"}, {-3.25, 1, "-3.2"}, // 3.25 is exact in binary: halves go to even, as printf does
        {1e21, 1, "1000000000000000000000"},
        {-17.05, 1, "-17.1"}, // -17.05 is stored a little beyond, so it rounds away
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RecordingTrack::formatNumber(c.value, c.places), QByteArray(c.text));
    }
}

TEST(RecordingTrack, NumbersDoNotFollowTheLocale)
{
    const char *previous = setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(RecordingTrack::formatNumber(1.5, 1), QByteArray("1.5"));
    setlocale(LC_NUMERIC, saved.c_str());
}

TEST(RecordingTrack, RefusesANumberJsonCannotHold)
{
    RecordingTrack track = goldenTrack();
    track.duration = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(track.encoded());
    track.duration = 1;
    track.events.push_back({std::nan(""), RecordingTrack::Kind::Move, 0, 0, -1});
    EXPECT_FALSE(track.encoded());
}

TEST(RecordingTrack, EscapesTheVideoName)
{
    RecordingTrack track = goldenTrack();
    track.video = QStringLiteral("a \"b\" \\ c\nd é.mov");
    const Expected<QByteArray> bytes = track.encoded();
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->contains(R"("video":"a \"b\" \\ c\nd )"
                                "\xc3\xa9"
                                R"(.mov")"));
    const std::optional<RecordingTrack> back = RecordingTrack::decode(*bytes, kNow);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->video, track.video);
}

TEST(RecordingTrack, ReadsWhatItWroteUpToTheRounding)
{
    RecordingTrack track;
    track.capture = {4000000000u, QRectF(-1920.04, 12.26, 1439.96, 899.94), 2.00049, 2880, 1800};
    track.createdAt = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58, 750), QTimeZone::utc());
    track.duration = 61.23449;
    track.fps = 60;
    track.video = QStringLiteral("Take.mov");
    track.events = {{0.0004, RecordingTrack::Kind::Move, -5.04, 1000.06, -1},
        {2.5, RecordingTrack::Kind::Down, 10.25, 20.75, 4}, {2.6, RecordingTrack::Kind::Up, 10.25, 20.75, -128}};

    const Expected<QByteArray> bytes = track.encoded();
    ASSERT_TRUE(bytes);
    const std::optional<RecordingTrack> back = RecordingTrack::decode(*bytes, kNow);
    ASSERT_TRUE(back);

    RecordingTrack expected = track;
    expected.capture.rect = QRectF(-1920.0, 12.3, 1440.0, 899.9);
    expected.capture.scale = 2.0;
    expected.createdAt = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58), QTimeZone::utc());
    expected.duration = 61.234;
    expected.events = {{0, RecordingTrack::Kind::Move, -5.0, 1000.1, -1},
        {2.5, RecordingTrack::Kind::Down, 10.2, 20.8, 4}, {2.6, RecordingTrack::Kind::Up, 10.2, 20.8, -128}};
    EXPECT_EQ(back->capture, expected.capture);
    EXPECT_EQ(back->createdAt, expected.createdAt);
    EXPECT_EQ(back->events, expected.events);
    EXPECT_EQ(*back, expected);
}

TEST(RecordingTrack, RefusesFilesThatAreNotTracks)
{
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("not json at all")},
        {"array", QByteArray(R"([{"format":"zinnet.recording-track"}])")},
        {"wrong format", QByteArray(R"({"format":"other","version":1,"capture":{"width":1,"height":1}})")},
        {"no version", QByteArray(R"({"format":"zinnet.recording-track","capture":{"width":1,"height":1}})")},
        {"version 2", file(R"(,"version":2)")},
        {"fractional version", file(R"(,"version":0.5)")},
        {"version as text",
            QByteArray(R"({"format":"zinnet.recording-track","version":"1","capture":{"width":1,"height":1}})")},
        {"no capture", QByteArray(R"({"format":"zinnet.recording-track","version":1})")},
        {"width 0", file("", R"({"width":0,"height":50})")},
        {"height missing", file("", R"({"width":10})")},
        {"width as text", file("", R"({"width":"10","height":50})")},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(RecordingTrack::decode(bytes, kNow));
    }
}

TEST(RecordingTrack, ReadsLenientlyWithFallbacks)
{
    // A later "version" key wins in Qt's parser, so the base object's version 1 is replaced.
    const std::optional<RecordingTrack> zero = RecordingTrack::decode(file(R"(,"version":0)"), kNow);
    ASSERT_TRUE(zero);

    const std::optional<RecordingTrack> bare = RecordingTrack::decode(file(R"(,"unknown":{"deep":[1,2]})"), kNow);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->capture.rect, QRectF(0, 0, 100, 50));
    EXPECT_EQ(bare->capture.display, 0u);
    EXPECT_EQ(bare->capture.scale, 1.0);
    EXPECT_EQ(bare->capture.videoWidth, 100);
    EXPECT_EQ(bare->capture.videoHeight, 50);
    EXPECT_EQ(bare->video, QString());
    EXPECT_EQ(bare->createdAt, kNow);
    EXPECT_EQ(bare->duration, 0.0);
    EXPECT_EQ(bare->fps, 60);
    EXPECT_TRUE(bare->events.empty());

    const std::optional<RecordingTrack> typed
        = RecordingTrack::decode(file(R"(,"video":7,"fps":"30","duration":true,"createdAt":"2025-03-04T08:05:07.500Z")",
                                     R"({"width":100.9,"height":50.2,"x":"5","y":false,"scale":"2","display":-4})"),
            kNow);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->video, QString());
    EXPECT_EQ(typed->fps, 60);
    EXPECT_EQ(typed->duration, 1.0);
    EXPECT_EQ(typed->createdAt, kNow) << "a date with a fraction of a second does not parse";
    EXPECT_EQ(typed->capture.rect, QRectF(0, 0, 100.9, 50.2));
    EXPECT_EQ(typed->capture.scale, 1.0);
    EXPECT_EQ(typed->capture.display, 0u);
    EXPECT_EQ(typed->capture.videoWidth, 100);

    const std::optional<RecordingTrack> offset
        = RecordingTrack::decode(file(R"(,"createdAt":"2025-03-04T09:05:07+01:00")"), kNow);
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->createdAt, QDateTime(QDate(2025, 3, 4), QTime(8, 5, 7), QTimeZone::utc()));
}

TEST(RecordingTrack, ClampsNumbersTooLargeForTheirField)
{
    const std::optional<RecordingTrack> track
        = RecordingTrack::decode(file(R"(,"fps":1e30,"events":[[1,"down",0,0,200],[2,"up",0,0,-1e300]])",
                                     R"({"width":10,"height":10,"display":1e20,"videoWidth":-5,"videoHeight":3e9})"),
            kNow);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->fps, INT_MAX);
    EXPECT_EQ(track->capture.display, 4294967295u);
    EXPECT_EQ(track->capture.videoWidth, 0);
    EXPECT_EQ(track->capture.videoHeight, INT_MAX);
    ASSERT_EQ(track->events.size(), 2u);
    EXPECT_EQ(track->events[0].button, 127);
    EXPECT_EQ(track->events[1].button, -128);
}

TEST(RecordingTrack, ReadsEachEventOrSkipsIt)
{
    const std::optional<RecordingTrack> track = RecordingTrack::decode(file(R"(,"events":[
        ["1","move",1,2],
        [1,"move",1],
        [1,"jump",1,2],
        [1,"move","1",2],
        {"t":1},
        3,
        [1.5,"down",3,4],
        [2,"down",3,4,"left"],
        [2.5,"move",5,6,1],
        [3,"up",7,8,2.9,"extra"],
        [4,"down",true,false,true]
    ])"),
        kNow);
    ASSERT_TRUE(track);
    using K = RecordingTrack::Kind;
    const std::vector<RecordingTrack::Event> expected = {
        {1.5, K::Down, 3, 4, -1},
        {2, K::Down, 3, 4, 0},
        {2.5, K::Move, 5, 6, -1},
        {3, K::Up, 7, 8, 2},
        {4, K::Down, 1, 0, 1},
    };
    EXPECT_EQ(track->events, expected);
    const std::vector<RecordingTrack::Event> clicks = {expected[0], expected[1], expected[4]};
    EXPECT_EQ(track->clicks(), clicks);
}

TEST(RecordingTrack, LivesBesideItsMovie)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/v/Zinnet Recording 2025-03-04 at 09.05.07.mov", "/v/Zinnet Recording 2025-03-04 at 09.05.07.zinnet.json"},
        {"/v/a.b.mov", "/v/a.b.zinnet.json"},
        {"/v/Copy.MOV", "/v/Copy.zinnet.json"},
        {"/v.d/clip", "/v.d/clip.zinnet.json"},
        {"/v/.hidden", "/v/.hidden.zinnet.json"},
    };
    for (const auto &[movie, track] : cases)
        EXPECT_EQ(RecordingTrack::trackPath(QString::fromUtf8(movie)), QString::fromUtf8(track));
}

TEST(RecordingTrack, ANamedPipeBesideTheMovieIsNotOpened)
{
    FifoTrap pipe(QStringLiteral("clip.zinnet.json"));
    ASSERT_TRUE(pipe.isValid());
    const QString movie = QFileInfo(pipe.path()).absolutePath() + QStringLiteral("/clip.mov");
    EXPECT_FALSE(RecordingTrack::readBeside(movie));
    EXPECT_FALSE(pipe.wasOpened());
}
