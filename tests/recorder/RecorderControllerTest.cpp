// RecorderControllerTest.cpp: the recorder's flow offscreen, in virtual time, over the real engine with a fake
// session: what the tray and the click shortcuts do in every phase, also while the check before the bar has not
// answered yet, the countdown's ticks and the start after its window has gone, skip and cancel, the stored
// choices, and the pure parts: the pill's and the bar's places, the area's stored form and the overlay's drag
// maths.
#include "recorder/RecorderController.h"

#include "FakeRecordingSession.h"
#include "base/Scheduler.h"
#include "recorder/AreaOverlay.h"
#include "recorder/AreaView.h"
#include "recorder/RecorderPanel.h"
#include "recorder/RecorderSources.h"
#include "support/TempDefaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using State = ScreenRecorder::State;

class RecorderControllerTest : public ::testing::Test
{
protected:
    // Wires the real engine to test hooks: real display sources, recordings in the temporary
    // folder, fake sessions of 200×100, and alerts collected by title. setShared makes it the
    // shared recorder until the destructor clears it.
    RecorderControllerTest()
    {
        recorder.displays = &RecorderSources::displays;
        recorder.recordingsFolder = [this] { return dir.path(); };
        // When answerLater is false, the answer arrives inside this call. Otherwise it is kept in
        // lateAnswer until the test calls it, so the countdown can run on without a session.
        recorder.createSession = [this](const RecordingSession::Options &options, const QObject *,
                                     ScreenRecorder::SessionAnswer answer) {
            // Captures options by value, so a late answer builds the session with the options from
            // the original request.
            const auto made = [this, options] {
                auto session = std::make_unique<FakeRecordingSession>(options, QSize(200, 100));
                // The fixture keeps only a raw pointer, and ownership passes through the answer.
                // session() returns the newest, so a second recording in one test talks to the
                // second fake.
                sessions.push_back(session.get());
                return std::unique_ptr<RecordingSession>(std::move(session));
            };
            if (answerLater)
                lateAnswer = [made, answer] { answer(made()); };
            else
                answer(made());
        };
        recorder.alert = [this](const QString &title, const QString &) { alerts << title; };
        ScreenRecorder::setShared(&recorder);
    }
    ~RecorderControllerTest() override
    {
        // The controller is destroyed while the recorder it was built over is still the shared
        // one, and only then is the shared pointer cleared.
        controller.reset();
        ScreenRecorder::setShared(nullptr);
    }

    RecorderController &make()
    {
        // Each call replaces the controller. The hooks below are reset after construction: the
        // check before the bar says yes at once, ticks are recorded relative to `start`, and saved
        // movies are collected by URL.
        controller = std::make_unique<RecorderController>(recorder, scheduler, temp.defaults());
        controller->readyToRecord = [](const std::function<void(bool)> &answer) { answer(true); };
        // Relative to the scheduler's first time of 1000, a tick at 1001 is recorded as 1.
        controller->onTick = [this] { ticks.push_back(scheduler.now() - start); };
        controller->showSaved = [this](const ScreenRecorder::Saved &saved, QScreen *) { savedMovies << saved.url; };
        return *controller;
    }
    FakeRecordingSession &session() { return *sessions.back(); }
    // Through the countdown to the start of the capture, the engine answering at once.
    void countDownAndStart()
    {
        // 3 s of countdown (ticks at 0, 1 and 2), then its fade and the unmap margin, because the
        // capture starts only once the countdown's window has gone.
        scheduler.advance(3.0 + RecorderController::kCountdownFadeOut + RecorderController::kUnmapMargin);
        ASSERT_EQ(session().starts, 1);
        // The fake never reports a start by itself, so the test emits started on its behalf.
        Q_EMIT session().started(scheduler.now());
        ASSERT_EQ(recorder.state(), State::Recording);
    }

    QTemporaryDir dir;
    TempDefaults temp;
    // Starts at 1000 rather than 0, with `start` holding the same value.
    VirtualScheduler scheduler {1000.0};
    double start = 1000.0;
    ScreenRecorder recorder {scheduler};
    std::unique_ptr<RecorderController> controller;
    std::vector<FakeRecordingSession *> sessions;
    bool answerLater = false; // the session is built away from the main thread, answering when a test says
    std::function<void()> lateAnswer;
    std::vector<double> ticks;
    QStringList alerts;
    QStringList savedMovies;
};

} // namespace

TEST_F(RecorderControllerTest, TheToggleRhythmShowsTheBarCountsDownAndStartsOnceTheCountdownIsGone)
{
    RecorderController &c = make();
    // From idle, the shortcut skips the bar and goes straight to the countdown.
    EXPECT_TRUE(c.toggleFromShortcut());
    EXPECT_FALSE(c.bar()) << "the bar goes as the countdown comes";
    ASSERT_TRUE(c.countdown());
    ASSERT_TRUE(c.pill());
    EXPECT_FALSE(c.pill()->isVisible()) << "nothing of the pill before the recording runs";
    EXPECT_EQ(recorder.state(), State::Preparing);
    // Preparation runs as scheduled work, so the engine reaches Ready while the countdown is still
    // showing.
    scheduler.runDue();
    EXPECT_EQ(recorder.state(), State::Ready) << "prepared beside the countdown";

    // At 2.5 s the ticks for 0, 1 and 2 have come, and the model shows 1 with its progress full.
    scheduler.advance(2.5);
    EXPECT_EQ(ticks, (std::vector<double> {0, 1, 2}));
    EXPECT_EQ(c.countdownModel().number(), 1);
    EXPECT_DOUBLE_EQ(c.countdownModel().progress(), 1.0);
    scheduler.advance(0.5);
    EXPECT_FALSE(c.countdown()) << "ended at 3 s";
    EXPECT_EQ(session().starts, 0) << "not while the countdown fades";
    // Only after the fade and the margin does the session start, and no fourth tick comes.
    scheduler.advance(RecorderController::kCountdownFadeOut + RecorderController::kUnmapMargin);
    EXPECT_EQ(session().starts, 1);
    EXPECT_EQ(ticks.size(), 3u);

    Q_EMIT session().started(scheduler.now());
    EXPECT_EQ(recorder.state(), State::Recording);
    ASSERT_TRUE(c.pill());
    EXPECT_TRUE(c.pill()->isVisible());
    // While recording, the pill takes mouse events.
    EXPECT_FALSE(c.pill()->ignoresMouseEvents());
    EXPECT_DOUBLE_EQ(c.pillModel().startedAt(), scheduler.now());

    EXPECT_TRUE(c.toggleFromShortcut()) << "stops";
    EXPECT_EQ(recorder.state(), State::Stopping);
    EXPECT_TRUE(c.pillModel().isStopping());
    EXPECT_FALSE(c.toggleFromShortcut()) << "nothing while stopping";
    EXPECT_FALSE(c.discardFromShortcut());
    // The movie is written, then the session ends without an error: back to idle, the pill gone
    // and one movie shown as saved.
    session().write("movie");
    session().end();
    EXPECT_EQ(recorder.state(), State::Idle);
    EXPECT_FALSE(c.pill());
    EXPECT_EQ(savedMovies.size(), 1);
    // With nothing chosen, the system-audio choice is stored as true.
    EXPECT_EQ(temp.defaults().object(QLatin1String(RecorderController::kSystemAudioKey)).toBool(), true);
}

TEST_F(RecorderControllerTest, TheCountdownRunsOnWhileTheSessionIsBuiltAndTheRecordingStartsOnceItIs)
{
    answerLater = true;
    RecorderController &c = make();
    EXPECT_TRUE(c.toggleFromShortcut());
    // The countdown runs its whole length, with its three ticks, although the engine has no
    // session yet.
    scheduler.advance(3.0 + RecorderController::kCountdownFadeOut + RecorderController::kUnmapMargin);
    EXPECT_EQ(ticks, (std::vector<double> {0, 1, 2}));
    EXPECT_FALSE(c.countdown()) << "counted down and gone";
    EXPECT_EQ(recorder.state(), State::Preparing);
    ASSERT_TRUE(lateAnswer);
    // The late answer arrives after the countdown has gone, so the capture starts at once.
    lateAnswer();
    EXPECT_EQ(recorder.state(), State::Starting) << "starts as soon as it is ready";
    EXPECT_EQ(session().starts, 1);
}

TEST_F(RecorderControllerTest, TheBarWaitsForTheCheckAndTheShortcutMeanwhileRecordsOnceItShows)
{
    RecorderController &c = make();
    std::vector<std::function<void(bool)>> checks; // answered when the test says, as the first check is
    // Replaces the yes from make() with a check that answers only when the test calls the stored
    // function.
    c.readyToRecord = [&checks](std::function<void(bool)> answer) { checks.push_back(std::move(answer)); };

    // The tray's item: the bar comes with the check's yes; asking again meanwhile asks nothing more.
    c.menuAction();
    // A second ask while the first check is pending starts no new check (one in checks).
    c.menuAction();
    EXPECT_FALSE(c.bar());
    ASSERT_EQ(checks.size(), 1u);
    checks[0](true);
    ASSERT_TRUE(c.bar());
    EXPECT_EQ(recorder.state(), State::Idle);
    // Closing the bar returns to the choosing-nothing state, so the next menuAction starts a fresh
    // check.
    c.barModel().onClose();

    // A no shows nothing; the next ask checks again.
    c.menuAction();
    ASSERT_EQ(checks.size(), 2u);
    checks[1](false);
    EXPECT_FALSE(c.bar());

    // The shortcut while the check runs has done its part, and the recording begins once the bar shows.
    c.menuAction();
    // The shortcut during the check returns true and records nothing yet; once the yes arrives,
    // the countdown starts with the engine preparing.
    EXPECT_TRUE(c.toggleFromShortcut());
    EXPECT_TRUE(c.toggleFromShortcut()) << "still waiting";
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(recorder.state(), State::Idle);
    checks[2](true);
    EXPECT_EQ(recorder.state(), State::Preparing);
    EXPECT_TRUE(c.countdown());
    c.countdown()->onCancel();
    EXPECT_EQ(recorder.state(), State::Idle);

    // An answer for a controller that is gone does nothing.
    c.menuAction();
    ASSERT_EQ(checks.size(), 4u);
    // The check's answer outlives the controller; calling it afterwards must start nothing.
    controller.reset();
    checks[3](true);
    EXPECT_EQ(recorder.state(), State::Idle);
}

TEST_F(RecorderControllerTest, SkipAndCancel)
{
    RecorderController &c = make();
    c.menuAction();
    ASSERT_TRUE(c.bar());
    EXPECT_FALSE(c.discardFromShortcut()) << "nothing to discard while choosing";
    c.barModel().onRecord();
    // By 1.2 s the ticks at 0 and 1 have come.
    scheduler.advance(1.2);
    EXPECT_EQ(ticks.size(), 2u);
    // The toggle during the countdown skips it; the start waits for its window.
    EXPECT_TRUE(c.toggleFromShortcut());
    EXPECT_FALSE(c.countdown());
    EXPECT_FALSE(c.toggleFromShortcut()) << "waiting for the start";
    EXPECT_FALSE(c.discardFromShortcut());
    // While a skipped countdown waits for its window to go, the tray item shows no bar.
    c.menuAction();
    EXPECT_FALSE(c.bar()) << "the menu does nothing while a recording starts";
    scheduler.advance(RecorderController::kCountdownFadeOut + RecorderController::kUnmapMargin);
    EXPECT_EQ(session().starts, 1);
    EXPECT_EQ(ticks.size(), 2u) << "no more ticks after a skip";
    Q_EMIT session().started(scheduler.now());
    // Discard during a recording stops it. The movie that is then written is not shown as saved.
    EXPECT_TRUE(c.discardFromShortcut());
    EXPECT_EQ(recorder.state(), State::Stopping);
    session().write("movie");
    session().end();
    EXPECT_TRUE(savedMovies.isEmpty()) << "discarded";

    // Cancelled during the countdown: nothing is written, idle again.
    ticks.clear();
    c.menuAction();
    c.barModel().onRecord();
    // The engine reaches Ready; a discard now cancels it, leaving only the tick at 0 and no movie
    // file even 5 s later.
    scheduler.runDue();
    EXPECT_EQ(recorder.state(), State::Ready);
    EXPECT_TRUE(c.discardFromShortcut());
    EXPECT_EQ(recorder.state(), State::Idle);
    EXPECT_FALSE(c.countdown());
    EXPECT_FALSE(c.pill());
    scheduler.advance(5);
    EXPECT_EQ(session().starts, 0);
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(session().options.moviePath));

    // Esc on the countdown cancels too, here while the engine still prepares.
    c.menuAction();
    c.barModel().onRecord();
    ASSERT_TRUE(c.countdown());
    ASSERT_TRUE(c.countdown()->onCancel);
    c.countdown()->onCancel();
    EXPECT_EQ(recorder.state(), State::Idle);
    scheduler.advance(5);
    EXPECT_TRUE(alerts.isEmpty()) << "a cancel shows nothing";
}

TEST_F(RecorderControllerTest, AFailedPreparationRemovesEveryPanelAndSaysWhy)
{
    // Every session request fails at once, so the countdown, its skip and the scheduled work all
    // meet a failure.
    recorder.createSession = [](const RecordingSession::Options &, const QObject *,
                                 ScreenRecorder::SessionAnswer answer) {
        answer(Error {QStringLiteral("The display can't be grabbed.")});
    };
    RecorderController &c = make();
    EXPECT_TRUE(c.toggleFromShortcut());
    EXPECT_TRUE(c.toggleFromShortcut()) << "skips";
    scheduler.runDue();
    EXPECT_EQ(recorder.state(), State::Idle);
    EXPECT_FALSE(c.pill());
    EXPECT_FALSE(c.countdown());
    // Only the alert's title is collected, so the test expects the controller's own title rather
    // than the error's text.
    EXPECT_EQ(alerts, QStringList {QStringLiteral("Zinnet couldn't start recording.")});
}

TEST_F(RecorderControllerTest, StoredChoices)
{
    struct Case
    {
        const char *name;
        QVariant mode;
        QVariant systemAudio;
        RecorderBarModel::Mode expectedMode;
        bool expectedAudio;
    };
    // Only the exact "area" chooses the area. For system audio, a bool false and the text "false"
    // read as false, while "yes" and the number 0 give true, the same as nothing stored.
    const Case cases[] = {
        {"nothing stored", {}, {}, RecorderBarModel::Mode::FullScreen, true},
        {"area", QStringLiteral("area"), false, RecorderBarModel::Mode::Area, false},
        {"capitals", QStringLiteral("AREA"), QStringLiteral("false"), RecorderBarModel::Mode::FullScreen, false},
        {"not a bool", QStringLiteral("fullScreen"), QStringLiteral("yes"), RecorderBarModel::Mode::FullScreen, true},
        {"a number", {}, 0, RecorderBarModel::Mode::FullScreen, true},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        // Both keys are removed on each round, so a value from an earlier case cannot leak into
        // the next.
        temp.defaults().remove(QLatin1String(RecorderController::kModeKey));
        temp.defaults().remove(QLatin1String(RecorderController::kSystemAudioKey));
        if (each.mode.isValid())
            temp.writeRaw(QLatin1String(RecorderController::kModeKey), each.mode);
        if (each.systemAudio.isValid())
            temp.writeRaw(QLatin1String(RecorderController::kSystemAudioKey), each.systemAudio);
        // Reopening reads the values back as the file hands them, so a bool written raw comes back
        // as text such as "false".
        UserDefaults &defaults = temp.reopen();
        RecorderController c(recorder, scheduler, defaults);
        EXPECT_EQ(c.barModel().mode(), each.expectedMode);
        EXPECT_EQ(c.barModel().systemAudio(), each.expectedAudio);
    }

    const QRectF area(100.5, 200, 640, 360);
    // Whole numbers are written without decimals and 100.5 is kept as it is, so parsing the text
    // gives back the same rectangle.
    EXPECT_EQ(RecorderController::areaText(area), QStringLiteral("{{100.5, 200}, {640, 360}}"));
    EXPECT_EQ(RecorderController::parseArea(RecorderController::areaText(area)), area);
    EXPECT_EQ(RecorderController::parseArea(QStringLiteral("{{1,2},{3,4}}")), QRectF(1, 2, 3, 4));
    // The cases are rejected in order: empty text, a missing height, a value that is not a number,
    // a negative width and an infinite value.
    for (const char *bad : {"", "{{1, 2}, {3}}", "{{a, 2}, {3, 4}}", "{{1, 2}, {-3, 4}}", "{{1, 2}, {inf, 4}}"})
        EXPECT_FALSE(RecorderController::parseArea(QString::fromLatin1(bad))) << bad;

    const QList<QRectF> screens {QRectF(0, 0, 1920, 1080)};
    // 39 wide is below the 40 that isTooSmall asks for. 1281 + 640 = 1921 goes past the 1920 edge,
    // while 1280 + 640 ends exactly on it.
    EXPECT_FALSE(AreaOverlay::restorable(QRectF(10, 10, 39, 200), screens));
    EXPECT_FALSE(AreaOverlay::restorable(QRectF(1281, 10, 640, 360), screens)) << "one pixel out";
    EXPECT_TRUE(AreaOverlay::restorable(QRectF(1280, 10, 640, 360), screens));
}

TEST(RecorderControllerPlaces, ThePill)
{
    const QRect screen(0, 0, 1920, 1050); // the visible frame: a 30-pixel panel below
    const QRect second(1920, 0, 1280, 1024);
    const QSize pill(200, 40);
    struct Case
    {
        const char *name;
        QList<QRect> screens;
        std::optional<QRectF> area;
        QPoint expected;
    };
    // Pill at bottom centre: x = (1920 − 200) / 2 = 860 and y = 1050 − 40 − 24 = 986. On the
    // second screen: 1920 + (1280 − 200) / 2 = 2460 and 1024 − 64 = 960. Above an area: 700 − 40 −
    // 16 = 644. When no place is free: 1050 − 40 − 8 = 1002.
    const Case cases[] = {
        {"a whole screen, one screen: bottom centre", {screen}, std::nullopt, QPoint(860, 986)},
        {"a whole screen, a second screen: there", {screen, second}, std::nullopt, QPoint(2460, 960)},
        {"an area away from the bottom", {screen}, QRectF(100, 100, 640, 360), QPoint(860, 986)},
        {"an area near the bottom: above it", {screen}, QRectF(700, 700, 640, 340), QPoint(860, 644)},
        {"an area from the top to the bottom: on the second screen", {screen, second}, QRectF(700, 0, 640, 1050),
            QPoint(2460, 960)},
        {"the same on one screen: below, kept 8 above the bottom", {screen}, QRectF(700, 0, 640, 1050),
            QPoint(860, 1002)},
        {"an area at the top reaching down to the pill", {screen}, QRectF(700, 20, 640, 1000), QPoint(860, 1002)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecorderController::pillPlacement(c.screens, 0, pill, c.area), c.expected);
    }
    // x = (1920 − 400) / 2 = 760 and y = 1050 − 64 − 96 = 890. At width 401, x = 759.5 is rounded
    // to 760.
    EXPECT_EQ(RecorderController::barOrigin(screen, QSize(400, 64), 96), QPoint(760, 890));
    EXPECT_EQ(RecorderController::barOrigin(screen, QSize(401, 64), 82), QPoint(760, 904)) << "halves away from zero";
    // The centre of the area is (420, 280), minus half the countdown's size (68, 90), which gives
    // (352, 190).
    EXPECT_EQ(RecorderController::countdownOrigin(QRectF(100, 100, 640, 360), QSize(136, 180)), QPoint(352, 190));
}

TEST(AreaDrags, CornersMovesAndNewAreas)
{
    using Drag = AreaView::Drag;
    const QRectF frame(0, 0, 1920, 1080);
    const QRectF s(100, 100, 400, 300); // right 500, bottom 400
    struct Case
    {
        const char *name;
        std::optional<QRectF> selection;
        QPointF press;
        Drag expected;
    };
    // A press near a corner resizes from the opposite corner, as with (95, 405) near (100, 400),
    // which anchors at (500, 100). A press 14 away from a corner creates an area instead. A press
    // inside moves the area, keeping the press's offset from its origin, (200, 150).
    const Case cases[] = {
        {"no area: a new one", std::nullopt, QPointF(50, 60), {Drag::Kind::Create, QPointF(50, 60)}},
        {"clamped into the screen", std::nullopt, QPointF(-20, 2000), {Drag::Kind::Create, QPointF(0, 1080)}},
        {"bottom-left corner, outside the area", s, QPointF(95, 405), {Drag::Kind::Resize, QPointF(500, 100)}},
        {"bottom-right corner", s, QPointF(510, 395), {Drag::Kind::Resize, QPointF(100, 100)}},
        {"top-left corner", s, QPointF(105, 105), {Drag::Kind::Resize, QPointF(500, 400)}},
        {"top-right corner", s, QPointF(492, 92), {Drag::Kind::Resize, QPointF(100, 400)}},
        {"just beyond reach: a new area", s, QPointF(100 - 14, 100), {Drag::Kind::Create, QPointF(86, 100)}},
        {"inside: a move", s, QPointF(300, 250), {Drag::Kind::Move, QPointF(200, 150)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AreaView::beginDrag(c.selection, c.press, frame), c.expected);
    }
    // A small area's corners overlap: the first in order wins.
    const QRectF tiny(100, 100, 10, 10);
    // All four corners are within reach of (105, 105). The bottom-left is tried first, so its
    // opposite corner, (110, 100), is the anchor.
    EXPECT_EQ(AreaView::beginDrag(tiny, QPointF(105, 105), frame), (Drag {Drag::Kind::Resize, QPointF(110, 100)}));

    // Dragging: turning over, clamping, moving against the edge, whole pixels.
    EXPECT_EQ(AreaView::dragTo({Drag::Kind::Create, QPointF(300, 300)}, std::nullopt, QPointF(200.4, 100.6), frame),
        QRectF(200, 100, 100, 200));
    // x is clamped to 1920, which gives a width of 1820. The point lies above the anchor, so the
    // rectangle turns over: y 50, height 50.
    EXPECT_EQ(AreaView::dragTo({Drag::Kind::Resize, QPointF(100, 100)}, s, QPointF(2500, 50), frame),
        QRectF(100, 50, 1820, 50));
    // The origin (1700, −200) is pushed back inside the frame to (1520, 0) while keeping the size.
    EXPECT_EQ(AreaView::dragTo({Drag::Kind::Move, QPointF(200, 150)}, s, QPointF(1900, -50), frame),
        QRectF(1520, 0, 400, 300));
    EXPECT_EQ(AreaView::dragTo({Drag::Kind::Move, QPointF(200, 150)}, std::nullopt, QPointF(10, 10), frame), std::nullopt);
    EXPECT_TRUE(AreaView::isTooSmall(QRectF(0, 0, 39, 200)));
    EXPECT_FALSE(AreaView::isTooSmall(QRectF(0, 0, 40, 40)));
    // The fraction is cut rather than rounded, and the two numbers are joined by a multiplication
    // sign.
    EXPECT_EQ(AreaView::sizeText(QRectF(0, 0, 640.9, 480)), QStringLiteral("640 \u00d7 480"));
    EXPECT_EQ(AreaView::labelCentre(QRectF(100, 100, 200, 100), 1080), QPointF(200, 220)) << "below";
    // 20 below the bottom would leave the frame at 1070, so the label goes 20 inside instead, at
    // 1050 − 20 = 1030.
    EXPECT_EQ(AreaView::labelCentre(QRectF(100, 900, 200, 150), 1080), QPointF(200, 1030)) << "inside";
    EXPECT_EQ(AreaView::dashPattern(), (QList<qreal> {4, 4 / 1.5}));
}
