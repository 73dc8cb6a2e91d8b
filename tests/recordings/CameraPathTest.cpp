// CameraPathTest.cpp: the camera path without and with a track: the whole-frame, centred and 9:16
// crops of the three styles, the number of samples, the inclusive look-ahead and hold limits, presses
// outside the filmed area, zoom below 1, the interpolation of crop(), the zoom choice's text form, and
// a property test over random tracks that every crop stays inside the frame and within the base size, and
// finite crops from tracks holding sides and points that are not.
#include "recordings/CameraPath.h"
#include "recordings/ZoomMode.h"

#include "support/BuildTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using Kind = RecordingTrack::Kind;

// Compares the four parts one by one within a tolerance instead of using QRectF's own equality,
// because crops come out of floating-point arithmetic; the default 1e-9 only absorbs rounding.
void expectRect(const QRectF &actual, const QRectF &expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

// A track filmed at scale 2: 960 × 540 points become 1920 × 1080 pixels.
RecordingTrack track(std::vector<RecordingTrack::Event> events)
{
    RecordingTrack t;
    // The tests below show event points taken relative to the area's corner and doubled: (480,
    // 270) lands at (960, 540), not offset by the area's 100, 100 origin.
    t.capture = {1, QRectF(100, 100, 960, 540), 2, 1920, 1080};
    t.events = std::move(events);
    return t;
}

} // namespace

// Worked crops: follow(2) halves 1920 × 1080 to 960 × 540 and centres it at (480, 270); the 9:16
// clip of a 1080-high frame is 607.5 wide, centred at x = (1920 − 607.5) / 2 = 656.25; a 500-wide
// frame instead keeps the full width and is 888.9 high, centred vertically.
TEST(CameraPath, WithoutATrackHoldsTheStylesRestingCrop)
{
    struct Case
    {
        const char *name;
        QSizeF video;
        CameraPath::Style style;
        QRectF crop;
    };
    const Case cases[] = {
        {"clicks", {1920, 1080}, CameraPath::Style::clicks(2), {0, 0, 1920, 1080}},
        {"follow at 2", {1920, 1080}, CameraPath::Style::follow(2), {480, 270, 960, 540}},
        {"vertical clip", {1920, 1080}, CameraPath::Style::verticalClip(), {656.25, 0, 607.5, 1080}},
        {"vertical clip of a narrow movie", {500, 1000}, CameraPath::Style::verticalClip(),
            {0, 500 - 500 / 0.5625 / 2, 500, 500 / 0.5625}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTrack empty = track({{1, Kind::Down, 10, 10, 0}});
        empty.capture.rect.setWidth(0); // a track without an area counts as none
        // Both an absent track and the zero-width one must give the same resting crop at every
        // sample.
        for (const std::optional<RecordingTrack> &t : {std::optional<RecordingTrack>(), std::optional(empty)}) {
            const CameraPath camera(c.video, 3.0, t, c.style);
            EXPECT_TRUE(camera.clicks().empty());
            const CameraPath::Path path = camera.path();
            // Three seconds at 30 samples a second plus two gives 92.
            ASSERT_EQ(path.rects.size(), 92u);
            for (const QRectF &rect : path.rects)
                expectRect(rect, c.crop);
        }
    }
}

TEST(CameraPath, HasThirtySamplesASecondAndOneBeyondTheEnd)
{
    // Cases fit ceil(30 × duration) + 2 samples: 0.01 s gives 1 + 2 = 3. Zero, negative, NaN and
    // infinite durations give just 2. 1e12 s is cut to one day, 2 592 002.
    const std::pair<double, std::size_t> cases[]
        = {{0, 2}, {1, 32}, {0.01, 3}, {-5, 2}, {std::numeric_limits<double>::quiet_NaN(), 2},
            {std::numeric_limits<double>::infinity(), 2}, {1e12, std::size_t(24 * 3600 * 30 + 2)}};
    for (const auto &[duration, count] : cases) {
        SCOPED_TRACE(duration);
        EXPECT_EQ(
            CameraPath({640, 480}, duration, std::nullopt, CameraPath::Style::clicks(2)).path().rects.size(), count);
    }
}

TEST(CameraPath, ConvertsTheTrackToVideoPixels)
{
    const CameraPath camera({1920, 1080}, 5,
        track({{0, Kind::Move, 480, 270, -1}, {1, Kind::Down, 0, 0, 0}, {1.1, Kind::Up, 0, 0, 0},
            {2, Kind::Down, -5, 100, 1}, {3, Kind::Down, 960, 540, 2}, {4, Kind::Down, 1000, 600, 0}}),
        CameraPath::Style::clicks(2));
    // Both area edges count as inside: a press at (0, 0) and one at (960, 540) become clicks. (-5,
    // 100) and (1000, 600) are dropped.
    ASSERT_EQ(camera.clicks().size(), 2u) << "presses outside the area are no clicks";
    EXPECT_EQ(camera.clicks()[0].pt, QPointF(0, 0));
    EXPECT_EQ(camera.clicks()[1].pt, QPointF(1920, 1080));
    ASSERT_EQ(camera.moves().size(), 5u) << "moves and presses, not releases";
    EXPECT_EQ(camera.moves()[0].pt, QPointF(960, 540));
    EXPECT_EQ(camera.moves()[2].pt, QPointF(0, 200)) << "an outside press still moves the pointer, clamped";
    EXPECT_EQ(camera.moves()[4].pt, QPointF(1920, 1080));
}

TEST(CameraPath, AimsByTheClicksWithInclusiveLimits)
{
    // Clicks at 2 s and 5 s; the pointer wanders meanwhile. A look-ahead of 0.75 s keeps the limits exact
    // in binary.
    CameraPath::Style style = CameraPath::Style::clicks(2);
    style.lookAhead = 0.75;
    const CameraPath camera({1920, 1080}, 10,
        track({{0.5, Kind::Move, 100, 100, -1}, {2, Kind::Down, 200, 100, 0}, {3, Kind::Move, 300, 300, -1},
            {5, Kind::Down, 400, 200, 0}, {6, Kind::Move, 50, 50, -1}}),
        style);
    struct Case
    {
        double t;
        QPointF focus;
        double zoom;
    };
    // Clicks land at pixels (400, 200) and (800, 400). Zoom 2 holds from 1.25 s to 3.5 s, so the
    // default hold after a click is 1.5 s. The second window runs from 4.25 s to 6.5 s.
    const Case cases[] = {
        {0.0, {200, 200}, 1.0}, // before the first sample the first one counts
        {1.24, {200, 200}, 1.0},
        {1.25, {400, 200}, 2.0}, // exactly lookAhead before the first click
        {2.0, {400, 200}, 2.0},
        {3.0, {600, 600}, 2.0}, // held: follows the pointer
        {3.5, {600, 600}, 2.0}, // exactly holdAfterClick after the click
        {3.51, {400, 200}, 1.0}, // idle: back to the click point
        {4.24, {400, 200}, 1.0},
        {4.25, {800, 400}, 2.0}, // exactly lookAhead before the next click
        {6.5, {100, 100}, 2.0},
        {6.51, {800, 400}, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        // Exact equality is used here, since every limit is a binary-exact time.
        const CameraPath::Target target = camera.target(c.t);
        EXPECT_EQ(target.focus, c.focus);
        EXPECT_EQ(target.zoom, c.zoom);
    }
    // lastIndex gives the index of the last click at or before the time, inclusive. Before the
    // first click, or with no clicks at all, it gives nullopt.
    EXPECT_EQ(CameraPath::lastIndex(1.99, camera.clicks()), std::nullopt);
    EXPECT_EQ(CameraPath::lastIndex(2, camera.clicks()), std::optional<std::size_t>(0));
    EXPECT_EQ(CameraPath::lastIndex(99, camera.clicks()), std::optional<std::size_t>(1));
    EXPECT_EQ(CameraPath::lastIndex(0, {}), std::nullopt);
}

TEST(CameraPath, ZoomsInOnAClickAndTreatsZoomBelowOneAsOne)
{
    // The click at (480, 270) is the video's centre (960, 540), so the zoomed crop stays centred
    // there.
    const CameraPath camera({1920, 1080}, 4, track({{2, Kind::Down, 480, 270, 0}}), CameraPath::Style::clicks(2));
    const CameraPath::Path path = camera.path();
    expectRect(path.crop(0), {0, 0, 1920, 1080});
    const QRectF held = path.crop(2.5);
    EXPECT_NEAR(held.width(), 960, 30) << "the zoom has nearly reached 2 half a second after the click";
    EXPECT_NEAR(held.center().x(), 960, 30);

    // A follow zoom of 0.5 would make a crop larger than the frame. Every sample must stay the
    // whole frame instead.
    CameraPath::Style under = CameraPath::Style::follow(0.5);
    for (const QRectF &rect : CameraPath({1920, 1080}, 2, std::nullopt, under).path().rects)
        expectRect(rect, {0, 0, 1920, 1080});
}

TEST(CameraPath, InterpolatesTheCrop)
{
    // A default Path holds no samples, and crop() then returns a null rectangle.
    CameraPath::Path path;
    EXPECT_EQ(path.crop(1), QRectF());
    path.rects = {{0, 0, 100, 100}};
    EXPECT_EQ(path.crop(5), QRectF(0, 0, 100, 100));
    path.rects = {{0, 0, 100, 100}, {10, 20, 50, 60}, {30, 30, 30, 30}};
    // Times before the start, and NaN, clamp to the first sample. Times past the end, and
    // infinity, clamp to the last.
    expectRect(path.crop(-1), path.rects[0]);
    expectRect(path.crop(std::numeric_limits<double>::quiet_NaN()), path.rects[0]);
    // Samples lie 1/30 s apart. Half-way between the first two, each part is the mean: x (0 + 10)
    // / 2 = 5, y 10, width 75, height 80.
    expectRect(path.crop(0.5 / 30), {5, 10, 75, 80});
    expectRect(path.crop(1.0 / 30), path.rects[1]);
    expectRect(path.crop(10), path.rects[2]);
    expectRect(path.crop(std::numeric_limits<double>::infinity()), path.rects[2]);
}

TEST(CameraPath, KeepsEveryCropInsideTheFrameForRandomTracks)
{
    // A fixed seed makes every run see the same 40 tracks.
    std::mt19937 random(7);
    // The range −200…1200 runs past the 960 × 540 area on all sides, so many presses and moves
    // fall outside it.
    std::uniform_real_distribution<double> coordinate(-200, 1200);
    std::uniform_real_distribution<double> gap(0.0, 0.4);
    const CameraPath::Style styles[] = {CameraPath::Style::clicks(3), CameraPath::Style::follow(2.5),
        CameraPath::Style::verticalClip(), CameraPath::Style::clicks(0.7)};
    for (int round = 0; round < 40; ++round) {
        std::vector<RecordingTrack::Event> events;
        double t = 0;
        for (int i = 0; i < 200; ++i) {
            t += gap(random);
            // Every seventh event is a press and the one after it a release; the rest are moves.
            const Kind kind = i % 7 == 0 ? Kind::Down : (i % 7 == 1 ? Kind::Up : Kind::Move);
            events.push_back({t, kind, coordinate(random), coordinate(random), kind == Kind::Move ? -1 : 0});
        }
        // Even rounds are portrait and round % 4 is even only then, so clicks(3) and the vertical
        // clip meet only the portrait frame, and follow and clicks(0.7) only the landscape one.
        const QSizeF video = round % 2 ? QSizeF(1920, 1080) : QSizeF(1080, 1920);
        const CameraPath camera(video, t, track(events), styles[round % 4]);
        const QSizeF base = camera.baseSize();
        for (const QRectF &rect : camera.path().rects) {
            // The 1e-9 slack allows for rounding at the frame's edges.
            ASSERT_GE(rect.x(), -1e-9);
            ASSERT_GE(rect.y(), -1e-9);
            ASSERT_LE(rect.right(), video.width() + 1e-9);
            ASSERT_LE(rect.bottom(), video.height() + 1e-9);
            ASSERT_LE(rect.width(), base.width() + 1e-9);
            ASSERT_LE(rect.height(), base.height() + 1e-9);
        }
    }
}

// Whatever a damaged track holds (the reader refuses some of it, but a track may come from elsewhere), every
// crop is a finite rectangle: a NaN crop once reached Qt's scaling and ended the program.
TEST(CameraPath, MakesOnlyFiniteCropsFromAHostileTrack)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        QRectF capture;
        std::vector<RecordingTrack::Event> events;
    };
    // These events leave their last field at its default.
    const std::vector<RecordingTrack::Event> pressAtTheTop {{0, Kind::Move, 640, 0}, {0.5, Kind::Down, 640, 0, 0}};
    // 1e-320 is a denormal side: dividing by it can overflow to infinity.
    const Case cases[] = {
        {"denormal height", QRectF(0, 0, 1280, 1e-320), pressAtTheTop},
        {"denormal width", QRectF(0, 0, 1e-320, 720), pressAtTheTop},
        {"infinite sides", QRectF(0, 0, inf, inf), pressAtTheTop},
        {"infinite point", QRectF(0, 0, 1280, 720), {{0, Kind::Move, inf, -inf}, {0.5, Kind::Down, inf, nan, 0}}},
        {"times not finite", QRectF(0, 0, 1280, 720), {{nan, Kind::Move, 5, 5}, {inf, Kind::Down, 5, 5, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTrack t;
        // Scale 1 and 1280 × 720 pixels, the same size as the video the path is built for.
        t.capture = {1, c.capture, 1, 1280, 720};
        t.events = c.events;
        for (const CameraPath::Style &style : {CameraPath::Style::clicks(2), CameraPath::Style::verticalClip()}) {
            const CameraPath camera(QSizeF(1280, 720), 2, t, style);
            const CameraPath::Path path = camera.path();
            for (const QRectF &rect : path.rects)
                ASSERT_TRUE(CameraPath::isFinite(rect)) << rect.x() << " " << rect.y() << " " << rect.width();
            // Both sampled rectangles and interpolated crops between them must be finite, at times
            // inside the two-second duration.
            for (double time : {0.0, 0.5, 1.0, 1.9})
                ASSERT_TRUE(CameraPath::isFinite(path.crop(time)));
        }
    }
}

// The reported file: refused by the reader, as other damaged tracks are.
TEST(CameraPath, TheTinyCaptureTrackIsUnreadable)
{
    // The fixture comes from the build tree, not from the temporary folder other suites fill.
    QFile file(BuildTree::fixture("tiny-height-nan-crop.zinnet.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(RecordingTrack::decode(file.readAll(), QDateTime::currentDateTimeUtc()));
}

TEST(ZoomMode, ReadsOnlyItsOwnTextForms)
{
    // Every mode must survive a round trip through its text form.
    for (ZoomMode mode : kAllZoomModes)
        EXPECT_EQ(zoomModeFromText(zoomModeText(mode)), mode);
    EXPECT_EQ(zoomModeText(ZoomMode::Follow), QStringLiteral("follow"));
    // Reading is case-sensitive, and an empty string matches no mode.
    EXPECT_EQ(zoomModeFromText(QStringLiteral("Follow")), std::nullopt);
    EXPECT_EQ(zoomModeFromText(QString()), std::nullopt);
    EXPECT_EQ(CameraPath::noVideoError().message, QStringLiteral("The recording has no video track."));
    // The default level's click zoom is exactly 1.75.
    EXPECT_EQ(CameraPath::Style::clicks(CameraPath::Style::kDefaultLevel).clickZoom, 1.75);
}
