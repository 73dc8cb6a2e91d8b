// RecordingTrackTest.cpp: the pointer-track file: exact bytes of a known track, the number rule, the
// lenient reader's table (what is refused, what falls back, what is clamped), a round trip and the
// file's place beside the movie, where a named pipe of the track's name is never opened. The JSON parser itself is Qt's and is not tested here.
#include "recorder/RecordingTrack.h"
#include "support/FifoTrap.h"

#include "support/LogCapture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace {

// A fixed "now" handed to decode, which uses it when createdAt is missing or doesn't parse.
// Because it is fixed, those fallbacks can be compared exactly instead of depending on the clock.
const QDateTime kNow(QDate(2030, 1, 2), QTime(3, 4, 5), QTimeZone::utc());

// The first test pins this track's encoding byte for byte, and other tests start from it and
// change one field. Changing any value here means rewriting those expected bytes and the name that
// SetsTheVideoNameLeavingEveryOtherByte replaces.
RecordingTrack goldenTrack()
{
    RecordingTrack track;
    // The capture fields go in the order display, rectangle, scale, video width, video height. The
    // first test's expected JSON bears this out: display 1, a 1280 by 720 rectangle at the origin,
    // scale 1, video 1280 by 720.
    track.capture = {1, QRectF(0, 0, 1280, 720), 1, 1280, 720};
    track.createdAt = QDateTime(QDate(2025, 3, 4), QTime(8, 5, 7), QTimeZone::utc());
    track.duration = 5.25;
    // Each event is time, kind, x, y, button. A button of -1 is left out of the written array, so
    // the move goes out with four elements and the down with five.
    track.events = {{0, RecordingTrack::Kind::Move, 640, 360, -1}, {1.234, RecordingTrack::Kind::Down, 200, 150, 0}};
    track.video = QStringLiteral("Zinnet Recording 2025-03-04 at 09.05.07.mov");
    return track;
}

// A minimal acceptable file with `extra` spliced into the top level and `capture` as the capture object.
QByteArray file(const char *extra, const char *capture = R"({"width":100,"height":50})")
{
    // When `extra` is not empty it must begin with a comma, since it follows the capture object
    // directly. With `extra` left empty, the result is the smallest file decode accepts.
    return QByteArray(R"({"format":"zinnet.recording-track","version":1,"capture":)") + capture + extra + "}";
}

} // namespace

TEST(RecordingTrack, EncodesTheKnownTrackByteForByte)
{
    // Keys come out in alphabetical order at every level, with no spaces. "fps":60 is written
    // although goldenTrack never sets it, so 60 is the default.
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
    // At three places, 0.0004 rounds to 0.000 and loses its zeros and point, giving "0". At one
    // place, -0.04 gives -0.0, which is written "0" with no sign, like -0.0 itself. 1e21 is
    // spelled out in full digits.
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

namespace {

// A locale whose numbers have a decimal comma. Few machines (and no fresh one) have such a locale installed, so
// where none is, one holding only that is compiled into `dir` and read from there.
bool useDecimalCommaLocale(const QTemporaryDir &dir)
{
    // setlocale returns null for a locale that isn't installed. So the first name that succeeds is
    // left in force and ends the search.
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") || setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        return true;
    QFile definition(dir.filePath(QStringLiteral("comma.def")));
    // The definition covers only the numeric category, which is all formatNumber could be affected
    // by.
    if (!definition.open(QIODevice::WriteOnly)
        || definition.write("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\n"
                            "END LC_NUMERIC\n")
            < 0)
        return false;
    definition.close();
    QProcess localedef;
    // With -c, localedef writes its output despite warnings. -i names the definition, -f the
    // character map, and the last argument is where the compiled locale "comma" goes inside `dir`.
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-c"), QStringLiteral("-i"), definition.fileName(),
        QStringLiteral("-f"), QStringLiteral("ANSI_X3.4-1968"), dir.filePath(QStringLiteral("comma"))});
    if (!localedef.waitForFinished(30000) || localedef.exitStatus() != QProcess::NormalExit)
        return false; // an exit code of 1 only reports the categories the definition leaves out
    // LOCPATH makes the C library look in `dir` for the locale "comma". It is unset right after
    // loading, while the loaded locale stays in force for the test.
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    const bool ok = setlocale(LC_NUMERIC, "comma") != nullptr;
    qunsetenv("LOCPATH");
    return ok;
}

} // namespace

TEST(RecordingTrack, NumbersDoNotFollowTheLocale)
{
    // setlocale with a null name only reports the current locale. The name is copied, because the
    // next setlocale call may overwrite the string it points to.
    const char *previous = setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (!useDecimalCommaLocale(dir))
        GTEST_SKIP() << "no locale with a decimal comma, and none could be made";
    char probe[8];
    // snprintf follows LC_NUMERIC. Seeing "1,5" proves the comma locale is active, which is what
    // makes the next check mean anything.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5"); // the locale really is in force
    EXPECT_EQ(RecordingTrack::formatNumber(1.5, 1), QByteArray("1.5"));
    setlocale(LC_NUMERIC, saved.c_str());
}

// Infinity and NaN have no JSON form, so encoded() returns a failed Expected instead of bytes. The
// duration is set back to 1 before the second check, so only the NaN event time can cause that
// failure.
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
    // The quote, backslash and newline are escaped, while the accented letter goes out as raw
    // UTF-8. decode must read back the very same string.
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

// Qt's reader takes U+FEFF at the start of a text for a byte order mark and drops it: written as an escape
// there, a name that begins with one reads back whole, from the writer and from a rename.
TEST(RecordingTrack, KeepsAByteOrderMarkThatBeginsTheVideoName)
{
    const QString bom(QChar(0xfeff));
    struct Case
    {
        QString name;
        QByteArray written;
    };
    // Only a mark at the very start is written as an escape. A second mark, or one in the middle,
    // is written as raw UTF-8 bytes, since the reader drops nothing there.
    const Case cases[] = {
        {bom + QStringLiteral("a.mov"), R"("\ufeffa.mov")"},
        {bom + bom + QStringLiteral("a.mov"),
            "\"\\ufeff\xEF\xBB\xBF"
            "a.mov\""},
        {QStringLiteral("a") + bom + QStringLiteral(".mov"), "\"a\xEF\xBB\xBF.mov\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        RecordingTrack track = goldenTrack();
        track.video = c.name;
        const Expected<QByteArray> bytes = track.encoded();
        ASSERT_TRUE(bytes);
        const QByteArray member = "\"video\":" + c.written;
        EXPECT_TRUE(bytes->contains(member)) << bytes->constData();
        const std::optional<RecordingTrack> back = RecordingTrack::decode(*bytes, kNow);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->video, c.name);

        // withVideoName rewrites the golden file's bytes and videoName reads the name back out. A
        // leading mark must survive this path as well.
        const std::optional<QByteArray> renamed = RecordingTrack::withVideoName(*goldenTrack().encoded(), c.name);
        ASSERT_TRUE(renamed);
        EXPECT_EQ(RecordingTrack::videoName(*renamed), c.name);
    }
}

TEST(RecordingTrack, KeepsALoneSurrogateInTheVideoName)
{
    // Read from a file it can only be an escape; written back the same way, never as "?".
    const QByteArray bytes = file(R"(,"video":"a\ud800b.mov")");
    const std::optional<RecordingTrack> read = RecordingTrack::decode(bytes, kNow);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->video, QString(QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b.mov")));
    const Expected<QByteArray> written = read->encoded();
    ASSERT_TRUE(written);
    // Written back as the same six-character escape, so a second round trip reads the same QChar
    // again.
    EXPECT_TRUE(written->contains(R"("video":"a\ud800b.mov")")) << written->constData();
    const std::optional<RecordingTrack> back = RecordingTrack::decode(*written, kNow);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->video, read->video);
    // A pair stays a character, in UTF-8.
    RecordingTrack track = goldenTrack();
    // A character outside the Basic Multilingual Plane is two QChars in the QString. It is written
    // as the four UTF-8 bytes of the one character.
    track.video = QStringLiteral("\U0001F3AC.mov");
    EXPECT_TRUE(track.encoded()->contains("\"video\":\"\xf0\x9f\x8e\xac.mov\""));
}

TEST(RecordingTrack, SetsTheVideoNameLeavingEveryOtherByte)
{
    struct Case
    {
        const char *name;
        QByteArray before;
        QByteArray after; // with the video name "New.mov"
    };
    // Each `after` differs from `before` only in the value of every top-level "video" key,
    // whatever its type, including a key spelled with an escape. When there is no such key, a
    // member is added before the closing brace, with a comma only if the object already has
    // members. Whitespace, number spellings such as 1.50 and -0.000, nested "video" keys and
    // strings that merely look like one are kept.
    const Case cases[] = {
        {"written by us", *goldenTrack().encoded(),
            goldenTrack().encoded()->replace("Zinnet Recording 2025-03-04 at 09.05.07.mov", "New.mov")},
        {"no video field", R"({"capture":{"width":0.04,"height":720},"events":[[0,"move",0,0]]})",
            R"({"capture":{"width":0.04,"height":720},"events":[[0,"move",0,0]],"video":"New.mov"})"},
        {"spaces kept, video in the middle", " {\n \"a\" : 1.50 ,\"video\" : \"Old.mov\" , \"b\":[1e-320]\n}\n",
            " {\n \"a\" : 1.50 ,\"video\" : \"New.mov\" , \"b\":[1e-320]\n}\n"},
        {"a video inside another value stays", R"({"capture":{"video":"x"},"s":"\"video\":","video":null })",
            R"({"capture":{"video":"x"},"s":"\"video\":","video":"New.mov" })"},
        {"a number, and a key twice", R"({"video": 12 ,"x":[{"a":"}"}],"video":{"b":[1,2]}})",
            R"({"video": "New.mov" ,"x":[{"a":"}"}],"video":"New.mov"})"},
        {"an escaped key", R"({"vid\u0065o":"a\ud800b.mov","n":-0.000})", R"({"vid\u0065o":"New.mov","n":-0.000})"},
        {"empty object", "{}", R"({"video":"New.mov"})"},
        // What Qt's reader takes besides: a UTF-8 byte order mark before the object (as some editors save). One
        // that begins a key makes another key, which the reader doesn't look up as "video".
        {"a byte order mark", "\xEF\xBB\xBF{\"video\":\"Old.mov\"}", "\xEF\xBB\xBF{\"video\":\"New.mov\"}"},
        {"a byte order mark and spaces", "\xEF\xBB\xBF \r\n{\"a\":[1] }\t",
            "\xEF\xBB\xBF \r\n{\"a\":[1] ,\"video\":\"New.mov\"}\t"},
        {"a byte order mark, empty object", "\xEF\xBB\xBF{}", "\xEF\xBB\xBF{\"video\":\"New.mov\"}"},
        {"a key that starts with a byte order mark", "{\"\xEF\xBB\xBFvideo\":\"Old.mov\",\"b\":2}",
            "{\"\xEF\xBB\xBFvideo\":\"Old.mov\",\"b\":2,\"video\":\"New.mov\"}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> renamed = RecordingTrack::withVideoName(c.before, QStringLiteral("New.mov"));
        ASSERT_TRUE(renamed);
        EXPECT_EQ(*renamed, c.after);
    }
    // For text that is empty, not JSON, not an object, cut short, or only one or two marks,
    // withVideoName returns no bytes.
    for (const char *notAnObject :
        {"", "[1]", "{\"video\":", "not json", "\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF{}"}) {
        SCOPED_TRACE(notAnObject);
        EXPECT_FALSE(RecordingTrack::withVideoName(notAnObject, QStringLiteral("New.mov")));
    }
}

TEST(RecordingTrack, BelongsToTheMovieItNamesElseToTheMovOfItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // These empty files make the named movies exist in `dir`. Take.mov is not among them.
    for (const char *movie : {"Demo.mov", "Demo.mp4", "Copy.MOV", "Solo.mp4"})
        QFile(dir.filePath(QString::fromLatin1(movie))).open(QIODevice::WriteOnly);
    struct Case
    {
        const char *track; // its bytes; null for a file that can't be read
        const char *movie;
        bool belongs;
    };
    // When the track names a movie that is in the directory, it belongs only to that movie. With
    // no name, an unreadable name, an unreadable file, or a named movie that isn't there, it
    // belongs to the movie whose extension is .mov in any letter case, such as Copy.MOV.
    const Case cases[] = {
        {R"({"video":"Demo.mov"})", "Demo.mov", true},
        {R"({"video":"Demo.mov"})", "Demo.mp4", false}, // the MP4 saved beside its recording
        {R"({"video":"Demo.mp4"})", "Demo.mp4", true},
        {R"({"video":"Demo.mp4"})", "Demo.mov", false},
        {R"({"events":[]})", "Demo.mov", true}, // no name: the QuickTime movie's
        {R"({"events":[]})", "Demo.mp4", false},
        {"damaged", "Demo.mov", true},
        {"damaged", "Demo.mp4", false},
        {nullptr, "Demo.mov", true},
        {nullptr, "Demo.mp4", false},
        {R"({"video":"a\ud800b.mov"})", "Demo.mov", true}, // a name that isn't Unicode can't be read
        {R"({"video":"a\ud800b.mov"})", "Demo.mp4", false},
        {R"({"video":"Take.mov"})", "Copy.MOV", true}, // a copy names its original, which isn't here
        {R"({"video":"Take.mov"})", "Solo.mp4", false},
        {R"({"video":"../Demo.mov"})", "Demo.mov", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.track ? c.track : "(unreadable)") + " beside " + c.movie);
        // A null `track` becomes std::nullopt, standing for a file that couldn't be read.
        const std::optional<QByteArray> data = c.track ? std::optional<QByteArray>(c.track) : std::nullopt;
        EXPECT_EQ(RecordingTrack::belongsTo(data, dir.filePath(QString::fromLatin1(c.movie))), c.belongs);
    }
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

    // Coordinates and sides keep one decimal place, while scale, duration and event times keep
    // three, with halves going to even. So 12.26 becomes 12.3, 10.25 becomes 10.2, 20.75 becomes
    // 20.8, 2.00049 becomes 2.0 and 61.23449 becomes 61.234. createdAt loses its 750 milliseconds.
    // The display 4000000000 and the button -128 come back unchanged.
    RecordingTrack expected = track;
    expected.capture.rect = QRectF(-1920.0, 12.3, 1440.0, 899.9);
    expected.capture.scale = 2.0;
    expected.createdAt = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58), QTimeZone::utc());
    expected.duration = 61.234;
    expected.events = {{0, RecordingTrack::Kind::Move, -5.0, 1000.1, -1},
        {2.5, RecordingTrack::Kind::Down, 10.2, 20.8, 4}, {2.6, RecordingTrack::Kind::Up, 10.2, 20.8, -128}};
    // The parts are compared before the whole, so a failure points at the field that differs.
    EXPECT_EQ(back->capture, expected.capture);
    EXPECT_EQ(back->createdAt, expected.createdAt);
    EXPECT_EQ(back->events, expected.events);
    EXPECT_EQ(*back, expected);
}

TEST(RecordingTrack, RefusesFilesThatAreNotTracks)
{
    // decode returns no track for each of these. Note that version 0 is accepted (next test) while
    // 2 and 0.5 are refused.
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
        // Sides below a point can't have been filmed; 1e-320 once made the camera's scale infinite.
        {"width below a point", file("", R"({"width":0.04,"height":720})")},
        {"height a denormal", file("", R"({"width":1280,"height":1e-320})")},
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

    // An unknown key is ignored. Every missing field takes its default: the rectangle at the
    // origin sized by width and height, a video size equal to that, display 0, scale 1, no video
    // name, createdAt kNow, duration 0, fps 60, no events.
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

    // Values of the wrong type fall back to their defaults, except that `true` reads as a duration
    // of 1. The fractional width 100.9 is kept in the rectangle, but the video width falls back to
    // it cut to 100. The display -4 ends as 0.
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

    // A time with an offset is converted to UTC, so 09:05:07 at +01:00 reads as 08:05:07Z.
    const std::optional<RecordingTrack> offset
        = RecordingTrack::decode(file(R"(,"createdAt":"2025-03-04T09:05:07+01:00")"), kNow);
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->createdAt, QDateTime(QDate(2025, 3, 4), QTime(8, 5, 7), QTimeZone::utc()));
}

TEST(RecordingTrack, ClampsNumbersTooLargeForTheirField)
{
    // Out-of-range numbers are clamped to the nearest bound instead of refused. fps 1e30 and
    // videoHeight 3e9 become INT_MAX, display 1e20 becomes the largest 32-bit unsigned value,
    // videoWidth -5 becomes 0, and buttons 200 and -1e300 become 127 and -128.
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
    // An entry is kept only if it is an array with a numeric time, a known kind, and x and y that
    // are numbers or booleans. Anything else is skipped while the rest are still read. A numeric
    // button is truncated (2.9 gives 2), text gives 0, `true` gives 1, a missing one gives -1, a
    // move's button is dropped to -1, and extra elements are ignored.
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
    // clicks() keeps only the Down events, in order: entries 0, 1 and 4 of `expected`.
    const std::vector<RecordingTrack::Event> clicks = {expected[0], expected[1], expected[4]};
    EXPECT_EQ(track->clicks(), clicks);
}

TEST(RecordingTrack, LivesBesideItsMovie)
{
    // The last extension of the file name is replaced by the track suffix, which is appended when
    // there is none. A dot in a directory name doesn't count, and a name that begins with a dot is
    // kept whole.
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
    // A named pipe stands where readBeside looks for clip.mov's track. Opening a pipe for reading
    // can block until a writer appears, so readBeside has to refuse it without opening it.
    FifoTrap pipe(QStringLiteral("clip.zinnet.json"));
    ASSERT_TRUE(pipe.isValid());
    // The movie is placed in the pipe's directory, so trackPath(movie) is the pipe itself.
    const QString movie = QFileInfo(pipe.path()).absolutePath() + QStringLiteral("/clip.mov");
    EXPECT_FALSE(RecordingTrack::readBeside(movie));
    EXPECT_FALSE(pipe.wasOpened());
}

TEST(RecordingTrack, AFileAboveTheLimitIsNotReadAndSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString movie = dir.filePath(QStringLiteral("Long.mov"));
    const QByteArray track = *goldenTrack().encoded();
    // The golden bytes are written at the track path, so the first read succeeds and shows the
    // file is otherwise acceptable.
    QFile file(RecordingTrack::trackPath(movie));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(track);
    file.close();
    EXPECT_TRUE(RecordingTrack::readBeside(movie)) << "within the limit";

    // Grown past the limit (a sparse file: nothing is written), it is unreadable, and the log says why.
    ASSERT_TRUE(file.resize(RecordingTrack::kMaxFileBytes + 1));
    LogCapture log;
    EXPECT_FALSE(RecordingTrack::readBeside(movie));
    EXPECT_EQ(log.count(QStringLiteral("zinnet[screen-recording] notice: The pointer track Long.zinnet.json is larger "
                                       "than 64 MiB and is not read")),
        1);
}
