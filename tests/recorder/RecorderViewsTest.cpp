// The recorder's floating views offscreen, in virtual time: the bar's sizes, selection, Record state and keys, the
// drag that moves it where no window manager does, its Record capsule's red at full strength and at 40 %; the
// countdown ring that takes clicks only inside its circle and the crossing numbers; the pill's clock, which counts
// whole seconds from the start, and its buttons while a stop is under way; the panel's Esc; the screen under the
// pointer on shared and outer edges. On the real desktop: RecorderViewsDesktopTest.
#include "../theme/ThemeTestSupport.h"

#include "recorder/CountdownModel.h"
#include "recorder/CountdownView.h"
#include "recorder/HudButton.h"
#include "recorder/PillModel.h"
#include "recorder/RecordButton.h"
#include "recorder/RecorderBarModel.h"
#include "recorder/RecorderBarView.h"
#include "recorder/RecorderPanel.h"
#include "recorder/RecorderStyle.h"
#include "recorder/RecordingPillView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cmath>

class RecorderViewsTest : public ThemeFixture
{
};

TEST_F(RecorderViewsTest, BarSizesAndActions)
{
    RecorderBarModel model;
    QList<RecorderBarModel::Mode> modes;
    int closes = 0, records = 0, menus = 0;
    model.onMode = [&](RecorderBarModel::Mode mode) { modes.append(mode); };
    model.onClose = [&] { ++closes; };
    model.onRecord = [&] { ++records; };
    model.onMicrophoneMenu = [&] { ++menus; };
    RecorderBarView bar(model);
    bar.resize(bar.sizeHint());

    EXPECT_EQ(bar.sizeHint().height(), 64);
    for (HudButton *tile : {bar.fullScreenTile(), bar.areaTile(), bar.microphoneTile()})
        EXPECT_EQ(tile->size(), QSize(70, 46));
    EXPECT_EQ(bar.systemAudioTile()->height(), 46);
    EXPECT_GE(bar.systemAudioTile()->width(), 70) << "as wide as its title, when that is wider";
    EXPECT_EQ(bar.closeButton()->size(), QSize(26, 26));
    EXPECT_EQ(bar.recordButton()->height(), 38);

    // The mode tiles only ask; the selection moves when the controller sets the mode.
    QTest::mouseClick(bar.areaTile(), Qt::LeftButton);
    EXPECT_EQ(modes, QList {RecorderBarModel::Mode::Area});
    EXPECT_TRUE(bar.fullScreenTile()->isSelected());
    QTest::mouseClick(bar.microphoneTile(), Qt::LeftButton);
    EXPECT_EQ(menus, 1);

    // Computer audio is the one field the bar flips itself.
    QTest::mouseClick(bar.systemAudioTile(), Qt::LeftButton);
    EXPECT_FALSE(model.systemAudio());
    EXPECT_FALSE(bar.systemAudioTile()->isSelected());
    QTest::mouseClick(bar.systemAudioTile(), Qt::LeftButton);
    EXPECT_TRUE(model.systemAudio());

    QTest::keyClick(&bar, Qt::Key_Return);
    EXPECT_EQ(records, 1);
    QTest::keyClick(&bar, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);

    // Area mode without an area: Record is disabled, by click and by Return.
    model.setMode(RecorderBarModel::Mode::Area);
    advance(1);
    EXPECT_TRUE(bar.areaTile()->isSelected());
    EXPECT_FALSE(bar.recordButton()->isEnabled());
    EXPECT_EQ(bar.recordButton()->toolTip(), QStringLiteral("Drag out an area first"));
    QTest::keyClick(&bar, Qt::Key_Return);
    QTest::mouseClick(bar.recordButton(), Qt::LeftButton);
    EXPECT_EQ(records, 1);
    model.setHasArea(true);
    EXPECT_TRUE(bar.recordButton()->isEnabled());
}

// Offscreen no window manager moves windows: a drag on the background moves the bar itself, once the pointer has
// gone the drag distance, with the spot pressed staying under the pointer; a tap moves nothing.
TEST_F(RecorderViewsTest, WithoutAWindowManagerADragOnTheBackgroundMovesTheBarItself)
{
    RecorderBarModel model;
    RecorderBarView bar(model);
    bar.resize(bar.sizeHint());
    bar.move(200, 100);
    bar.show();
    const QPoint background(bar.closeButton()->geometry().right() + 4, bar.height() / 2);
    ASSERT_EQ(bar.childAt(background), nullptr) << "the point is on the background";
    const QPoint pressedAt = bar.mapToGlobal(background);
    const auto send = [&bar](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(bar.mapFromGlobal(global)), QPointF(global), QPointF(global), button, buttons,
            Qt::NoModifier);
        QApplication::sendEvent(&bar, &event);
    };

    send(QEvent::MouseButtonPress, pressedAt, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pressedAt, Qt::NoButton);
    EXPECT_EQ(bar.pos(), QPoint(200, 100)) << "a tap";

    send(QEvent::MouseButtonPress, pressedAt, Qt::LeftButton);
    send(QEvent::MouseMove, pressedAt + QPoint(3, 2), Qt::LeftButton);
    EXPECT_EQ(bar.pos(), QPoint(200, 100)) << "within the drag distance";
    send(QEvent::MouseMove, pressedAt + QPoint(40, -25), Qt::LeftButton);
    EXPECT_EQ(bar.pos(), QPoint(240, 75)) << "past it, the whole way from the press";
    send(QEvent::MouseMove, pressedAt + QPoint(90, 10), Qt::LeftButton);
    EXPECT_EQ(bar.pos(), QPoint(290, 110));
    send(QEvent::MouseButtonRelease, pressedAt + QPoint(90, 10), Qt::NoButton);
    send(QEvent::MouseMove, pressedAt + QPoint(150, 10), Qt::NoButton);
    EXPECT_EQ(bar.pos(), QPoint(290, 110)) << "the release ends the drag";
}

TEST_F(RecorderViewsTest, RecordCapsuleRed)
{
    RecorderBarModel model;
    RecorderBarView bar(model);
    bar.resize(bar.sizeHint());
    // Drawn over black, as a translucent panel over a black desktop.
    const auto render = [&] {
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        bar.render(&image);
        return image;
    };
    const auto capsulePixel = [&] {
        const QRect record = bar.recordButton()->geometry();
        return render().pixelColor(record.left() + 6, record.center().y());
    };
    const QColor behind = render().pixelColor(bar.width() / 2, 4); // the top padding: plain background
    EXPECT_TRUE(sameColor(capsulePixel(), RecorderStyle::red(), 3));
    model.setMode(RecorderBarModel::Mode::Area);
    QColor faint = RecorderStyle::red();
    faint.setAlphaF(0.4f);
    EXPECT_TRUE(sameColor(capsulePixel(), over(faint, behind), 4));
}

TEST_F(RecorderViewsTest, DisabledButtonsDimTheirContentButKeepTheSelectionPlate)
{
    HudButton button(QSize(70, 46), 9);
    EXPECT_NEAR(button.contentOpacity(), 0.82, 1e-9);
    button.setSelected(true);
    advance(1);
    EXPECT_NEAR(button.contentOpacity(), 1.0, 1e-6);
    EXPECT_NEAR(button.plateOpacity(), 0.17, 1e-6);
    button.setEnabled(false);
    EXPECT_NEAR(button.contentOpacity(), 0.35, 1e-9);
    EXPECT_NEAR(button.plateOpacity(), 0.17, 1e-6);
}

TEST_F(RecorderViewsTest, CountdownRingTakesClicksInsideItsCircleOnly)
{
    CountdownModel model;
    int skips = 0, cancels = 0;
    model.onSkip = [&] { ++skips; };
    model.onCancel = [&] { ++cancels; };
    CountdownView view(model);
    view.resize(view.sizeHint());
    QAbstractButton *ring = view.ringButton();
    EXPECT_EQ(ring->size(), QSize(136, 136));

    QTest::mouseClick(ring, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(skips, 0) << "a corner of the square, outside the circle";
    QTest::mouseClick(ring, Qt::LeftButton, {}, QPoint(68, 68));
    EXPECT_EQ(skips, 1);
    QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);

    // The arc moves linearly; numbers cross over with the spring or at once.
    model.setProgress(1.0 / 3, 0.98);
    advance(0.49);
    EXPECT_NEAR(view.shownProgress(), 1.0 / 6, 0.02);
    advance(0.6);
    EXPECT_NEAR(view.shownProgress(), 1.0 / 3, 1e-9);
    model.setNumber(2, true);
    EXPECT_LT(view.numberTransition(), 0.5);
    advance(2);
    EXPECT_DOUBLE_EQ(view.numberTransition(), 1);
    model.setNumber(1);
    EXPECT_DOUBLE_EQ(view.numberTransition(), 1) << "outside an animation: at once";
}

TEST_F(RecorderViewsTest, PillClockAndStopping)
{
    PillModel model(scheduler.clock());
    int stops = 0, discards = 0;
    model.onStop = [&] { ++stops; };
    model.onDiscard = [&] { ++discards; };
    RecordingPillView pill(model, scheduler);
    pill.resize(pill.sizeHint());
    pill.show();
    EXPECT_EQ(pill.sizeHint().height(), 40);

    model.setStartedAt(scheduler.now());
    EXPECT_EQ(pill.elapsedText(), QStringLiteral("0:00"));
    advance(0.999);
    EXPECT_EQ(pill.elapsedText(), QStringLiteral("0:00"));
    advance(0.001);
    EXPECT_EQ(pill.elapsedText(), QStringLiteral("0:01"));
    model.setStartedAt(scheduler.now() - 3599.5);
    EXPECT_EQ(pill.elapsedText(), QStringLiteral("59:59"));
    advance(0.5);
    EXPECT_EQ(pill.elapsedText(), QStringLiteral("1:00:00"));

    // The dot pulses from full strength to 0.35 and back, 0.9 s each way, over and over.
    double dimmest = 1, brightest = 0;
    const double first = pill.dotOpacity();
    for (int step = 0; step < 36; ++step) {
        advance(2 * RecordingPillView::kPulseHalf / 36);
        dimmest = std::min(dimmest, pill.dotOpacity());
        brightest = std::max(brightest, pill.dotOpacity());
    }
    EXPECT_NEAR(dimmest, 0.35, 0.01);
    EXPECT_NEAR(brightest, 1.0, 0.01);
    EXPECT_NEAR(pill.dotOpacity(), first, 1e-6) << "one period later";

    model.setStopping(true);
    EXPECT_FALSE(pill.stopButton()->isEnabled());
    EXPECT_NEAR(pill.discardButton()->contentOpacity(), 0.35, 1e-9);
    QTest::mouseClick(pill.stopButton(), Qt::LeftButton);
    QTest::mouseClick(pill.discardButton(), Qt::LeftButton);
    EXPECT_EQ(stops + discards, 0);
    advance(1);
    EXPECT_EQ(pill.elapsedText(), QStringLiteral("1:00:02")) << "the clock keeps running";
    model.setStopping(false);
    QTest::mouseClick(pill.stopButton(), Qt::LeftButton);
    EXPECT_EQ(stops, 1);

    advance(1); // the press animation ends
    pill.hide();
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "a hidden pill keeps no timer";
}

// The dot's frames: none so far apart that the step between them shows more than 30 even frames a second would,
// full strength and the dimmest both shown, and fewer frames than that fixed rate, since the ease dwells near
// either end. Every timer's moment is sampled, so a stalled or runaway pulse shows too.
TEST_F(RecorderViewsTest, PillDotStepsOnlyAsFarAsItsFade)
{
    PillModel model(scheduler.clock());
    RecordingPillView pill(model, scheduler);
    pill.resize(pill.sizeHint());
    pill.show();
    advance(1); // past the start and any press or hover animation

    const double steepest = 0.65 * 1.73 / RecordingPillView::kPulseHalf; // opacity per second mid-fade
    const double end = scheduler.now() + 4 * RecordingPillView::kPulseHalf;
    double shown = pill.dotOpacity(), largestStep = 0, dimmest = shown, brightest = shown;
    int frames = 0;
    while (scheduler.now() < end) {
        const double due = scheduler.nextDue();
        ASSERT_GE(due, 0) << "the pulse stopped";
        ASSERT_LE(due - scheduler.now(), 0.25) << "a frame waits too long";
        advance(due - scheduler.now());
        const double opacity = pill.dotOpacity();
        largestStep = std::max(largestStep, std::abs(opacity - shown));
        dimmest = std::min(dimmest, opacity);
        brightest = std::max(brightest, opacity);
        shown = opacity;
        ++frames;
    }
    EXPECT_LE(largestStep, steepest / 30 + 1e-3);
    EXPECT_NEAR(dimmest, 0.35, 2e-3);
    EXPECT_NEAR(brightest, 1.0, 2e-3);
    EXPECT_LT(frames, 2 * 30 * 2 * RecordingPillView::kPulseHalf * 3 / 4) << "two periods in under ¾ of 30 a second";
}

TEST_F(RecorderViewsTest, PanelEscapeRunsOnCancel)
{
    RecorderPanel panel(true);
    int cancels = 0;
    QTest::keyClick(&panel, Qt::Key_Escape);
    panel.onCancel = [&] { ++cancels; };
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

TEST(RecorderPanelScreens, PointerScreen)
{
    const QList<QRectF> two {QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1280, 1024)};
    struct Case
    {
        const char *what;
        QPointF pointer;
        QList<QRectF> frames;
        int primary, expected;
    };
    const Case cases[] = {
        {"inside the first", {100, 100}, two, 1, 0},
        {"on the shared edge: the second screen's left edge", {1920, 500}, two, 0, 1},
        {"just left of the shared edge", {1919.5, 500}, two, 1, 0},
        {"on the outer right edge: outside, the primary", {3200, 500}, two, 1, 1},
        {"on the bottom edge of the first", {100, 1080}, two, 1, 1},
        {"below the shorter screen", {2000, 1050}, two, 0, 0},
        {"the top-left corner", {0, 0}, two, 1, 0},
        {"no primary: the first", {-5, -5}, two, -1, 0},
        {"no screens", {0, 0}, {}, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecorderPanel::pointerScreenIndex(c.pointer, c.frames, c.primary), c.expected);
    }
}
