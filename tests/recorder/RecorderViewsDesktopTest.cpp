// RecorderViewsDesktopTest.cpp: the recorder's floating views on the test desktop, driven through XTEST and
// xdotool: Esc on the bar reaches its close action; a click in the ring's square outside its circle doesn't skip
// the countdown while one inside does; under a window manager, dragging the bar's background moves the panel
// and pressing a tile doesn't. Screenshots over a light and a dark desktop (the views stay dark in both) with
// their sizes and the Record capsule's red measured in the pixels; without a compositing manager the bar's
// rounded corners show the desktop. The area overlay while choosing and as an outline during a recording, with
// and without compositing; in area mode the bar above the overlay, where a click on Record or Return starts the
// countdown.
#include "../input/TestWindowManager.h"
#include "../input/XTestDisplay.h"
#include "../theme/ScreenshotSupport.h"
#include "../theme/ThemeTestSupport.h"

#include "FakeRecordingSession.h"
#include "recorder/AreaOverlay.h"
#include "recorder/CountdownModel.h"
#include "recorder/CountdownView.h"
#include "recorder/HudButton.h"
#include "recorder/PillModel.h"
#include "recorder/RecordButton.h"
#include "recorder/RecorderBarModel.h"
#include "recorder/RecorderBarView.h"
#include "recorder/RecorderController.h"
#include "recorder/RecorderPanel.h"
#include "recorder/RecorderSources.h"
#include "recorder/RecorderStyle.h"
#include "recorder/RecordingPillView.h"
#include "support/DesktopTools.h"
#include "support/TempDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <xcb/xcb.h>

namespace {

// A panel hosting `view`, shown at `at` and waited for.
std::unique_ptr<RecorderPanel> showPanel(
    QWidget *view, std::function<QPainterPath()> outline, QPoint at, bool composited = true)
{
    auto panel = std::make_unique<RecorderPanel>(composited);
    panel->host(view, std::move(outline));
    panel->move(at);
    panel->present(0, true);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    return panel;
}

// How far along the line from `from` to `to` (inclusive, one pixel a step) the pixels differ from `base`: from
// the first differing pixel to the last one; 0 when none does.
int span(const QImage &image, QPoint from, QPoint to, const QColor &base)
{
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
    int first = -1;
    int last = -1;
    int i = 0;
    for (QPoint at = from;; at += step, ++i) {
        if (!sameColor(image.pixelColor(at), base, 6)) {
            if (first < 0)
                first = i;
            last = i;
        }
        if (at == to)
            break;
    }
    return first < 0 ? 0 : last - first + 1;
}

// Counts the mouse presses and releases any widget of the program receives.
class ButtonEvents : public QObject
{
public:
    ButtonEvents() { qApp->installEventFilter(this); }
    int presses = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        // A press soon after a click at the same spot comes as a double click.
        if (target->isWidgetType()
            && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
            ++presses;
        if (target->isWidgetType() && event->type() == QEvent::MouseButtonRelease)
            ++releases;
        return false;
    }
};

// Counts the requests any program sends the window manager to move a window with the pointer
// (_NET_WM_MOVERESIZE), as a client watching the root window sees them.
class MoveRequests
{
public:
    MoveRequests()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const char name[] = "_NET_WM_MOVERESIZE";
        if (xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
                m_connection, xcb_intern_atom(m_connection, false, sizeof name - 1, name), nullptr)) {
            m_type = atom->atom;
            free(atom);
        }
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &events);
        sync(m_connection);
    }
    ~MoveRequests() { xcb_disconnect(m_connection); }

    // The requests the program has sent so far.
    int count()
    {
        // Once the server has answered the program, it has handled every request the program sent before,
        // and the messages they sent are on their way here; once it has answered this connection, they are here.
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            sync(x11->connection());
        sync(m_connection);
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
                && reinterpret_cast<xcb_client_message_event_t *>(event)->type == m_type)
                ++m_count;
            free(event);
        }
        return m_count;
    }

private:
    static void sync(xcb_connection_t *connection)
    {
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_atom_t m_type = XCB_NONE;
    int m_count = 0;
};

} // namespace

class RecorderViewsDesktopTest : public ThemeFixture
{
protected:
    XTestDisplay x;
};

TEST_F(RecorderViewsDesktopTest, EscapeClosesTheBarAndTheRingTakesClicksOnlyInsideItsCircle)
{
    ASSERT_TRUE(x.isOpen());
    RecorderBarModel model;
    int closes = 0;
    model.onClose = [&] { ++closes; };
    auto *bar = new RecorderBarView(model);
    std::unique_ptr<RecorderPanel> panel = showPanel(bar, [bar] { return bar->shapePath(); }, QPoint(600, 500));
    DesktopTools::key(panel->winId(), QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closes == 1; }, 5000)) << "Esc on the bar";
    panel.reset();

    CountdownModel countdown;
    int skips = 0;
    countdown.onSkip = [&] { ++skips; };
    auto *view = new CountdownView(countdown);
    std::unique_ptr<RecorderPanel> ring = showPanel(view, [view] { return view->outline(); }, QPoint(700, 300));
    const QRect square(view->ringButton()->mapToGlobal(QPoint(0, 0)), view->ringButton()->size());
    ASSERT_EQ(square.size(), QSize(136, 136));
    ButtonEvents buttons;
    x.moveTo(square.left() + 6, square.top() + 6);
    x.click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttons.releases > 0; }, 5000)) << "the corner click arrived";
    x.moveTo(square.center().x(), square.center().y());
    x.click(1);
    // The program takes the clicks in order: once the centre's skip is in, the corner's click was handled too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return skips > 0; }, 5000)) << "a click inside the circle skips";
    EXPECT_EQ(skips, 1) << "the square's corner lies outside the circle";
}

TEST_F(RecorderViewsDesktopTest, DraggingTheBackgroundMovesTheBarAndATileDoesNot)
{
    ASSERT_TRUE(x.isOpen());
    TestWindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox did not start";
    RecorderBarModel model;
    int modeClicks = 0;
    model.onMode = [&](RecorderBarModel::Mode) { ++modeClicks; };
    auto *bar = new RecorderBarView(model);
    const QPoint place(500, 500);
    std::unique_ptr<RecorderPanel> panel = showPanel(bar, [bar] { return bar->shapePath(); }, place);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return DesktopTools::geometry(panel->winId()).topLeft() == place && panel->pos() == place; }, 5000))
        << "the window manager placed the bar where asked: the X server has it at "
        << DesktopTools::geometry(panel->winId()).x() << "," << DesktopTools::geometry(panel->winId()).y()
        << ", the program at " << panel->pos().x() << "," << panel->pos().y();
    ButtonEvents buttons;
    MoveRequests moveRequests;

    // A quick tap on the background (between the close button and the first divider, at mid-height) moves
    // nothing, and leaves the next click to the bar: a window manager asked to move the bar on a press may
    // take the request after the release, and then moves the bar until the next click, which it takes.
    const QPoint background = bar->mapToGlobal(QPoint(bar->closeButton()->geometry().right() + 4, bar->height() / 2));
    ASSERT_EQ(bar->childAt(bar->mapFromGlobal(background)), nullptr) << "the point is on the background";
    const QPoint tile = bar->fullScreenTile()->mapToGlobal(bar->fullScreenTile()->rect().center());
    x.moveTo(background.x(), background.y());
    x.click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttons.releases > 0; }, 5000)) << "the tap arrived";
    EXPECT_EQ(moveRequests.count(), 0) << "a tap asks the window manager for no move";
    x.moveTo(tile.x(), tile.y());
    x.click(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return modeClicks == 1; }, 5000)) << "the click after the tap reached the tile";
    EXPECT_EQ(DesktopTools::geometry(panel->winId()).topLeft(), place);

    // Moves the pointer from `from` by `by` in ten steps with the button held, each step once the program has
    // seen the one before.
    const auto drag = [&](QPoint from, QPoint by) {
        const int pressesBefore = buttons.presses;
        x.moveTo(from.x(), from.y());
        x.press(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return buttons.presses > pressesBefore; }, 5000)) << "the press arrived";
        for (int step = 1; step <= 10; ++step) {
            const QPoint to = from + by * step / 10;
            x.moveTo(to.x(), to.y());
            EXPECT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == to; }, 1000));
            QTest::qWait(20);
        }
    };

    // A press on a tile clicks the tile and moves nothing.
    drag(tile, QPoint(30, 15));
    x.moveTo(tile.x(), tile.y()); // back over the tile, so the release clicks it
    x.release(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return modeClicks == 2; }, 5000)) << "the tile took the click";
    EXPECT_EQ(moveRequests.count(), 0);
    EXPECT_EQ(DesktopTools::geometry(panel->winId()).topLeft(), place);

    // A drag on the background moves the bar with the pointer, the spot pressed staying under it.
    const QPoint by(120, -60);
    drag(background, by);
    const bool moved = QTest::qWaitFor(
        [&] { return (DesktopTools::geometry(panel->winId()).topLeft() - (place + by)).manhattanLength() <= 4; }, 5000);
    x.release(1);
    EXPECT_TRUE(moved) << "the bar is at " << DesktopTools::geometry(panel->winId()).x() << ","
                       << DesktopTools::geometry(panel->winId()).y();
    EXPECT_TRUE(QTest::qWaitFor([&] { return (panel->pos() - (place + by)).manhattanLength() <= 4; }, 5000))
        << "the program knows where its panel is";
    EXPECT_EQ(moveRequests.count(), 1) << "the window manager moved it";
    EXPECT_EQ(modeClicks, 2);
}

TEST_F(RecorderViewsDesktopTest, ScreenshotsOverALightAndADarkDesktop)
{
    ASSERT_TRUE(x.isOpen());
    x.moveTo(1900, 1070); // away from every panel, so nothing is hovered
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        const QString name = QLatin1String(schemeName(scheme));
        Backdrop desktop;
        Theme::setColorScheme(&desktop, scheme);
        desktop.setGeometry(0, 0, 1920, 1080);
        desktop.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
        const QColor backdrop = Theme::paneBackground().resolve(scheme);
        const QPoint margin(10, 10); // each shot takes 10 px of the desktop around its panel

        // The bar in full-screen mode, then in area mode without an area.
        RecorderBarModel model;
        auto *bar = new RecorderBarView(model);
        std::unique_ptr<RecorderPanel> panel = showPanel(bar, [bar] { return bar->shapePath(); }, QPoint(400, 200));
        advance(1.0); // the selected tile's plate springs in
        const QRect barArea = panel->geometry().adjusted(-10, -10, 10, 10);
        QImage shot = screenPixels(barArea);
        saveArtefact(shot, QStringLiteral("recorder-bar-full-screen-%1.png").arg(name));
        const QRect tile(bar->fullScreenTile()->mapTo(bar, QPoint(0, 0)) + margin, bar->fullScreenTile()->size());
        EXPECT_EQ(span(shot, QPoint(tile.center().x(), 0), QPoint(tile.center().x(), shot.height() - 1), backdrop), 64)
            << "the bar is 64 high";
        // The selected tile's plate against the bar's own fill just left of it.
        const QColor fill = shot.pixelColor(tile.left() - 3, tile.center().y());
        EXPECT_EQ(span(shot, QPoint(tile.center().x() + 25, tile.top() - 4), QPoint(tile.center().x() + 25, tile.bottom() + 4), fill), 46)
            << "the tile is 46 high";
        EXPECT_EQ(span(shot, QPoint(tile.left() - 4, tile.center().y()), QPoint(tile.right() + 2, tile.center().y()), fill), 70)
            << "the tile is 70 wide";
        const QPoint record = bar->recordButton()->mapTo(bar, bar->recordButton()->rect().center()) + margin;
        const QColor fullRed = shot.pixelColor(record + QPoint(0, -12));
        EXPECT_TRUE(sameColor(fullRed, RecorderStyle::red(), 12)) << "the Record capsule at full strength";

        model.setMode(RecorderBarModel::Mode::Area);
        advance(1.0); // the capsule fades to 40 %
        QImage areaShot = screenPixels(barArea);
        saveArtefact(areaShot, QStringLiteral("recorder-bar-area-without-area-%1.png").arg(name));
        const QColor dimRed = areaShot.pixelColor(record + QPoint(0, -12));
        const QColor areaFill = areaShot.pixelColor(tile.left() - 3, tile.center().y());
        QColor expected = RecorderStyle::red();
        expected.setAlphaF(0.4f);
        EXPECT_TRUE(sameColor(dimRed, over(expected, areaFill), 12)) << "the Record capsule at 40 % over the bar";
        panel.reset();

        // The countdown at 3 and at full progress.
        CountdownModel countdown;
        auto *view = new CountdownView(countdown);
        std::unique_ptr<RecorderPanel> ring = showPanel(view, [view] { return view->outline(); }, QPoint(700, 300));
        const QRect ringArea = ring->geometry().adjusted(-10, -10, 10, 10);
        shot = screenPixels(ringArea);
        saveArtefact(shot, QStringLiteral("recorder-countdown-3-%1.png").arg(name));
        const QPoint ringCentre = view->ringButton()->mapTo(view, view->ringButton()->rect().center()) + margin;
        EXPECT_NEAR(span(shot, QPoint(0, ringCentre.y()), QPoint(shot.width() - 1, ringCentre.y()), backdrop), 136, 2)
            << "the ring is 136 wide";
        // The track (its line 9 in from the ring's edge, 5 wide) holds no red at 3, and the red arc once full.
        const QPoint trackTop = ringCentre + QPoint(0, -68 + 9);
        EXPECT_LT(shot.pixelColor(trackTop).red() - shot.pixelColor(trackTop).blue(), 30) << "no arc at 3";
        countdown.setProgress(1.0);
        advance(1.5);
        shot = screenPixels(ringArea);
        saveArtefact(shot, QStringLiteral("recorder-countdown-full-%1.png").arg(name));
        for (const QPoint &onTrack : {trackTop, ringCentre + QPoint(68 - 9, 0), ringCentre + QPoint(0, 68 - 9),
                 ringCentre + QPoint(-68 + 9, 0)})
            EXPECT_TRUE(sameColor(shot.pixelColor(onTrack), RecorderStyle::red(), 16)) << "the full ring is red all round";
        ring.reset();

        // The pill recording, then stopping.
        PillModel pillModel(scheduler.clock());
        auto *pill = new RecordingPillView(pillModel, scheduler);
        std::unique_ptr<RecorderPanel> pillPanel
            = showPanel(pill, [pill] { return pill->shapePath(); }, QPoint(800, 900));
        const QRect pillArea = pillPanel->geometry().adjusted(-10, -10, 10, 10);
        shot = screenPixels(pillArea);
        saveArtefact(shot, QStringLiteral("recorder-pill-recording-%1.png").arg(name));
        EXPECT_EQ(span(shot, QPoint(shot.width() / 2, 0), QPoint(shot.width() / 2, shot.height() - 1), backdrop), 40)
            << "the pill is 40 high";
        // The dot's box paints the capsule's fill around the dot itself: its corners match the fill beside it.
        const QRect dot(pill->dot()->mapTo(pill, QPoint(0, 0)) + margin, pill->dot()->size());
        const QColor pillFill = shot.pixelColor(dot.left() - 2, dot.top());
        for (const QPoint &corner : {dot.topLeft(), dot.bottomLeft(), dot.topRight(), dot.bottomRight()})
            EXPECT_TRUE(sameColor(shot.pixelColor(corner), pillFill)) << "at the dot's corner " << corner.x() << "," << corner.y();
        EXPECT_TRUE(sameColor(shot.pixelColor(dot.center() + QPoint(2, 0)), RecorderStyle::red(), 12)) << "the dot at full strength";
        const QPoint trash = pill->discardButton()->mapTo(pill, pill->discardButton()->rect().center()) + margin;
        const QRect trashBox(trash - QPoint(7, 7), QSize(15, 15));
        const auto brightest = [&](const QImage &image) {
            int best = 0;
            for (int y = trashBox.top(); y <= trashBox.bottom(); ++y)
                for (int x = trashBox.left(); x <= trashBox.right(); ++x)
                    best = std::max(best, image.pixelColor(x, y).green());
            return best;
        };
        const int trashLit = brightest(shot);
        pillModel.setStopping(true);
        advance(1.0);
        shot = screenPixels(pillArea);
        saveArtefact(shot, QStringLiteral("recorder-pill-stopping-%1.png").arg(name));
        EXPECT_LT(brightest(shot), trashLit - 60) << "the trash symbol dims while stopping";
    }
}

TEST_F(RecorderViewsDesktopTest, WithoutACompositingManagerTheCornersShowTheDesktop)
{
    Backdrop desktop;
    Theme::setColorScheme(&desktop, ColorScheme::Light);
    desktop.setGeometry(0, 0, 1920, 1080);
    desktop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
    const QColor backdrop = Theme::paneBackground().resolve(ColorScheme::Light);
    RecorderBarModel model;
    auto *bar = new RecorderBarView(model);
    std::unique_ptr<RecorderPanel> panel
        = showPanel(bar, [bar] { return bar->shapePath(); }, QPoint(400, 200), false);
    const QImage shot = screenPixels(panel->geometry());
    saveArtefact(shot, QStringLiteral("recorder-bar-without-compositing.png"));
    EXPECT_TRUE(sameColor(shot.pixelColor(1, 1), backdrop, 6)) << "the corner shows the desktop, not black";
    EXPECT_TRUE(sameColor(shot.pixelColor(shot.width() - 2, shot.height() - 2), backdrop, 6));
    EXPECT_FALSE(sameColor(shot.pixelColor(shot.width() / 2, shot.height() / 2), backdrop, 6));
}

TEST_F(RecorderViewsDesktopTest, TheAreaOverlayWhileChoosingAndDuringARecording)
{
    Backdrop desktop;
    Theme::setColorScheme(&desktop, ColorScheme::Dark); // white dashes show best on the dark desktop
    desktop.setGeometry(0, 0, 1920, 1080);
    desktop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
    const QColor backdrop = Theme::paneBackground().resolve(ColorScheme::Dark);
    const QRect screen(0, 0, 1920, 1080);
    const QRect area(400, 300, 640, 360);
    const auto bright = [](const QColor &c) { return c.lightness() > 150; };
    for (const bool composited : {true, false}) {
        SCOPED_TRACE(composited ? "composited" : "without compositing");
        const QString suffix = composited ? QString() : QStringLiteral("-without-compositing");
        screenPixels(screen); // the desktop settled: without compositing the overlay dims a still of it

        AreaOverlay overlay(composited);
        overlay.show(QRectF(area));
        ASSERT_EQ(overlay.selection(), std::optional<QRectF>(QRectF(area)));
        advance(1.0); // faded in
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.panels().first()));
        QImage shot = screenPixels(screen);
        saveArtefact(shot, QStringLiteral("recorder-area-choosing%1.png").arg(suffix));
        EXPECT_TRUE(sameColor(shot.pixelColor(100, 100), over(QColor::fromRgbF(0, 0, 0, 0.38), backdrop), 3))
            << "the screen is dimmed around the area";
        EXPECT_TRUE(sameColor(shot.pixelColor(area.center()), backdrop, 3)) << "the area itself is clear";
        EXPECT_TRUE(sameColor(shot.pixelColor(area.topLeft()), Qt::white, 40)) << "a handle on the corner";
        int labelPixels = 0; // "640 × 360" in white, 20 below the area
        for (int x = area.center().x() - 40; x <= area.center().x() + 40; ++x)
            for (int y = area.bottom() + 1 + 20 - 6; y <= area.bottom() + 1 + 20 + 6; ++y)
                labelPixels += bright(shot.pixelColor(x, y)) ? 1 : 0;
        EXPECT_GT(labelPixels, 20) << "the size label below the area";

        overlay.setOutlineOnly();
        advance(0.5);
        shot = screenPixels(screen);
        saveArtefact(shot, QStringLiteral("recorder-area-outline%1.png").arg(suffix));
        EXPECT_TRUE(sameColor(shot.pixelColor(100, 100), backdrop, 3)) << "nothing is dimmed while recording";
        EXPECT_TRUE(sameColor(shot.pixelColor(area.topLeft()), backdrop, 3)) << "no handles";
        int dashes = 0;
        int edge = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            dashes += bright(shot.pixelColor(x, area.top() - 2)) ? 1 : 0;
            edge += sameColor(shot.pixelColor(x, area.top()), backdrop, 3) ? 0 : 1;
        }
        EXPECT_GT(dashes, area.width() * 4 / 10) << "white dashes just outside the area";
        EXPECT_LT(dashes, area.width() * 8 / 10) << "with gaps between them";
        EXPECT_EQ(edge, 0) << "the outline leaves the area's own pixels alone";

        const QList<QPointer<RecorderPanel>> panels = overlay.panels();
        overlay.close();
        advance(1.0);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return std::all_of(panels.begin(), panels.end(), [](const auto &panel) { return !panel; }); }, 5000))
            << "the panels are gone";
    }
}

// In area mode the bar floats above the full-screen overlay and takes what is meant for it: a click on Record, or
// Return, starts the countdown. A window manager lifts a focused window that fills the screen above the others,
// and raises a window that is clicked: the overlay must not cover the bar either way.
TEST_F(RecorderViewsDesktopTest, InAreaModeTheBarStaysAboveTheOverlayAndRecords)
{
    // What stacks the windows here is a window manager: the fault showed under one.
    TestWindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox did not start";
    QTemporaryDir dir;
    TempDefaults defaults;
    defaults.writeRaw(QLatin1String(RecorderController::kModeKey), QStringLiteral("area"));
    defaults.writeRaw(QLatin1String(RecorderController::kAreaKey), QStringLiteral("{{400, 300}, {640, 360}}"));
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "a click on Record" : "Return");
        ScreenRecorder recorder(scheduler);
        recorder.displays = &RecorderSources::displays;
        recorder.recordingsFolder = [&] { return dir.path(); };
        recorder.createSession = [](const RecordingSession::Options &options, const QObject *,
                                     const ScreenRecorder::SessionAnswer &answer) {
            answer(std::unique_ptr<RecordingSession>(std::make_unique<FakeRecordingSession>(options, QSize(200, 100))));
        };
        ScreenRecorder::setShared(&recorder);
        auto controller = std::make_unique<RecorderController>(recorder, scheduler, defaults.reopen());
        controller->readyToRecord = [](const std::function<void(bool)> &answer) { answer(true); };
        controller->showBar();
        advance(1.0); // risen and faded in
        RecorderPanel *bar = controller->bar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
        auto *view = bar->findChild<RecorderBarView *>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(controller->barModel().canRecord()) << "the stored area is chosen";
        QCoreApplication::processEvents();
        QThread::msleep(300); // the window manager has placed and stacked the windows
        QCoreApplication::processEvents();

        const QList<quint64> order = DesktopTools::stackingOrder();
        const quint64 barId = bar->winId();
        int overlayPanels = 0;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *panel = qobject_cast<RecorderPanel *>(top);
            if (!panel || panel == bar || !panel->isVisible() || panel->geometry().width() < 1920)
                continue;
            ++overlayPanels;
            EXPECT_GT(order.indexOf(barId), order.indexOf(panel->winId())) << "the bar lies under the overlay";
            EXPECT_EQ(DesktopTools::frameFault(panel->winId()), QString()) << "the overlay";
        }
        EXPECT_EQ(overlayPanels, 1) << "the overlay shows on the screen";
        EXPECT_EQ(DesktopTools::frameFault(barId), QString()) << "the bar";

        if (click) {
            const QPoint at = view->recordButton()->mapToGlobal(view->recordButton()->rect().center());
            DesktopTools::run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("sleep"),
                    QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1")});
        } else {
            DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller->countdown() != nullptr; }, 3000)) << "no countdown";
        controller.reset();
        ScreenRecorder::setShared(nullptr);
        advance(1.0);
    }
}
