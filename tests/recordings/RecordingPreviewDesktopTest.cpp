// RecordingPreviewDesktopTest.cpp: the preview of a recording on the test desktop, in its floating panel as the
// preview controller shows it, with a movie that ffmpeg makes (a white marker moving over black). Real input
// through XTEST: dragging the video onto another program drops the movie's file URL there (and after the
// file is renamed, the new one); a click on the sound button reaches the model's callback and turns the
// button's symbol and names, while a click in its square outside the disc does not; the pointer over the
// name brings the pencil and a faint highlight. Screenshots over a light and a dark desktop (the panel stays
// dark in both): the movie playing, a recording without a pointer track, a save at 42 %, the silence warning
// with a message, and a rename error, each measured in its pixels. The panel as the preview controller shows
// it: its material opaque where the desktop can't blur behind it, frosted where it can; its Save As dialog and
// alerts above it, and no frame around it; a zoomed copy's long name shown from its start, in pictures; and a
// save clicked on the panel ending in its message, with no alert, where nothing opens folders.
#include "../input/TestWindowManager.h"
#include "../input/XTestDisplay.h"
#include "../theme/ScreenshotSupport.h"
#include "../theme/ThemeTestSupport.h"
#include "support/BuildTree.h"

#include "media/MoviePlayer.h"
#include "platform/Alerts.h"
#include "platform/Appearance.h"
#include "platform/WindowStack.h"
#include "recorder/RecorderPanel.h"
#include "recordings/ExportProgress.h"
#include "recordings/IconHoverStyle.h"
#include "recordings/PlayerView.h"
#include "recordings/PreviewButtonStyle.h"
#include "recordings/PreviewMuteButton.h"
#include "recordings/PreviewToast.h"
#include "recordings/RecordingPreviewController.h"
#include "recordings/RecordingPreviewModel.h"
#include "recordings/RecordingPreviewView.h"
#include "recordings/RenameField.h"
#include "recordings/SilentWarning.h"
#include "recordings/ZoomControls.h"
#include "recordings/ZoomMode.h"
#include "support/DesktopTools.h"
#include "support/LogCapture.h"
#include "support/MovieMaker.h"
#include "support/TempDefaults.h"
#include "theme/HudMaterial.h"
#include "theme/SegmentedControl.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr QPoint kPanelAt(300, 60);
constexpr QPoint kParked(1900, 1070); // away from every window, so nothing is hovered

// One fixture movie, made once for the whole binary: 640 × 360, two seconds, the marker moving.
const QString &fixtureMovie()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("Zinnet Recording Demo.mov"));
        if (!MovieMaker::markerMovie(path, QStringLiteral("640x360"), 2, 30, false))
            path.clear();
    }
    return path;
}

// The centre of the bright pixels (grey above 128) of `area` in `image`, in image coordinates; (-1, -1): none.
QPointF brightPixelsCentre(const QImage &image, const QRect &area, int *count = nullptr)
{
    double x = 0, y = 0;
    int n = 0;
    for (int row = area.top(); row <= area.bottom(); ++row)
        for (int col = area.left(); col <= area.right(); ++col)
            if (qGray(image.pixel(col, row)) > 128) {
                x += col + 0.5;
                y += row + 0.5;
                ++n;
            }
    if (count)
        *count = n;
    return n ? QPointF(x / n, y / n) : QPointF(-1, -1);
}

// How many pixels of `area` differ from `base` by more than `tolerance` in some channel.
int pixelsAwayFrom(const QImage &image, const QRect &area, const QColor &base, int tolerance)
{
    int n = 0;
    for (int row = area.top(); row <= area.bottom(); ++row)
        for (int col = area.left(); col <= area.right(); ++col)
            if (!sameColor(image.pixelColor(col, row), base, tolerance))
                ++n;
    return n;
}

int brightest(const QImage &image, const QRect &area)
{
    int best = 0;
    for (int row = area.top(); row <= area.bottom(); ++row)
        for (int col = area.left(); col <= area.right(); ++col)
            best = std::max(best, qGray(image.pixel(col, row)));
    return best;
}

// The longest run of pixels near `color` along one row of `area`, over every row; and how many rows hold a
// run of at least `minimum`.
struct Runs
{
    int longest = 0;
    int rows = 0;
};
Runs runsOf(const QImage &image, const QRect &area, const QColor &color, int tolerance, int minimum)
{
    Runs runs;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        int run = 0, longest = 0;
        for (int col = area.left(); col <= area.right(); ++col) {
            run = sameColor(image.pixelColor(col, row), color, tolerance) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        runs.longest = std::max(runs.longest, longest);
        if (longest >= minimum)
            ++runs.rows;
    }
    return runs;
}

// Where a widget of the panel is on the screen, from where the X server has the panel: just after it shows, a
// window manager taking it into a frame of its own can leave Qt placing it at the frame's origin for a moment,
// and clicks aimed from there land on the desktop.
QRect onScreen(const QWidget *widget)
{
    const QRect window = DesktopTools::geometry(widget->window()->winId());
    return QRect(window.topLeft() + widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The helper program that takes drops: started, its window found, and the lines it has printed.
class DropTarget
{
public:
    DropTarget()
    {
        m_process.start(BuildTree::path(ZINNET_DROP_TARGET), {});
        const QList<quint64> windows = DesktopTools::waitForWindows(QStringLiteral("Zinnet drop target"), 1);
        if (windows.size() == 1)
            m_frame = DesktopTools::geometry(windows[0]);
    }
    ~DropTarget()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QRect frame() const { return m_frame; }
    QList<QByteArray> lines()
    {
        m_output += m_process.readAllStandardOutput();
        return m_output.split('\n');
    }
    int count(const QByteArray &line) { return int(lines().count(line)); }
    // The URLs of the drops so far, in order.
    QStringList dropped()
    {
        QStringList urls;
        for (const QByteArray &line : lines())
            if (line.startsWith("dropped "))
                urls.append(QString::fromUtf8(line.mid(8)));
        return urls;
    }

private:
    QProcess m_process;
    QRect m_frame;
    QByteArray m_output;
};

} // namespace

class RecordingPreviewDesktopTest : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        ASSERT_TRUE(x.isOpen());
        ASSERT_FALSE(fixtureMovie().isEmpty());
        x.moveTo(kParked.x(), kParked.y());
    }
    void TearDown() override
    {
        panel.reset();
        ThemeFixture::TearDown();
    }

    // Shows the preview of `path` in a panel at kPanelAt, as the preview controller does: the model and the
    // player belong to the view, and the panel follows the view's height.
    RecordingPreviewView *show(const QString &path)
    {
        auto *model = new RecordingPreviewModel(path, defaults.defaults(), scheduler);
        auto *player = new MoviePlayer(path);
        auto *view = new RecordingPreviewView(*model, player, 640.0 / 360.0);
        model->setParent(view);
        player->setParent(view);
        panel = std::make_unique<RecorderPanel>(true);
        panel->setAttribute(Qt::WA_ShowWithoutActivating);
        const auto outline = [view] { return view->shapePath(); };
        panel->host(view, outline);
        QObject::connect(view, &RecordingPreviewView::preferredSizeChanged, panel.get(),
            [this, view, outline] { panel->host(view, outline); });
        panel->move(kPanelAt);
        panel->present(0, false);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return view;
    }

    // Shows the frame at `seconds` and holds it there, so the screen settles.
    static bool holdFrame(MoviePlayer &player, double seconds)
    {
        player.pause();
        player.seek(seconds);
        return QTest::qWaitFor([&] { return std::abs(player.currentFrameTime() - seconds) < 0.02; }, 10000);
    }

    // Presses on `from`, moves to `to` in steps and, once the drop target has taken the drag at two
    // positions (so the source has its answer to the first), lets go. Driven by a timer, so it goes on
    // while the drag runs its own event loop in this process.
    void dragTo(QPoint from, QPoint to, DropTarget &target)
    {
        const int overBefore = target.count("over");
        const QPoint moves[] = {from + QPoint(6, 0), from + QPoint(14, 0), from + (to - from) / 4,
            from + (to - from) / 2, from + (to - from) * 3 / 4, to};
        x.moveTo(from.x(), from.y());
        x.press(1);
        int step = 0;
        bool released = false;
        QTimer stepper;
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            if (released)
                return;
            if (step < int(std::size(moves))) {
                x.moveTo(moves[step].x(), moves[step].y());
                ++step;
                return;
            }
            // Small moves over the target until it has answered twice; a drag that never gets there ends
            // after a few seconds, so the test cannot hang in the drag's loop.
            ++step;
            if (target.count("over") >= overBefore + 2 || step > 200) {
                x.release(1);
                released = true;
                return;
            }
            const QPoint jiggle = to + QPoint(step % 2 ? 3 : -3, 0);
            x.moveTo(jiggle.x(), jiggle.y());
        });
        stepper.start(30);
        EXPECT_TRUE(QTest::qWaitFor([&] { return released; }, 15000));
        x.moveTo(kParked.x(), kParked.y());
    }

    XTestDisplay x;
    TempDefaults defaults;
    std::unique_ptr<RecorderPanel> panel;
};

TEST_F(RecordingPreviewDesktopTest, DraggingTheVideoOntoAnotherProgramDropsTheMovieFile)
{
    DropTarget target;
    ASSERT_TRUE(target.frame().isValid()) << "the drop target did not show";
    // The movie as a user's recording, in a folder of its own, so it can be renamed.
    QTemporaryDir folder;
    const QString movie = folder.filePath(QStringLiteral("Zinnet Recording Demo.mov"));
    ASSERT_TRUE(QFile::copy(fixtureMovie(), movie));
    RecordingPreviewView *view = show(movie);
    ASSERT_FALSE(target.frame().intersects(panel->frameGeometry()));
    const QPoint video = onScreen(view->playerView()).center();

    dragTo(video, target.frame().center(), target);
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.count("end") == 1; }, 10000)) << "nothing was dropped";
    EXPECT_EQ(target.dropped().join(QLatin1Char('\n')).toStdString(),
        QUrl::fromLocalFile(movie).toString(QUrl::FullyEncoded).toStdString());

    // After a rename the drag carries the file under its new name.
    const QString renamed = folder.filePath(QStringLiteral("Launch Demo.mov"));
    ASSERT_TRUE(QFile::rename(movie, renamed));
    view->model().setUrl(renamed);
    dragTo(video, target.frame().center(), target);
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.count("end") == 2; }, 10000)) << "nothing was dropped";
    EXPECT_EQ(target.dropped().value(1).toStdString(), QUrl::fromLocalFile(renamed).toString(QUrl::FullyEncoded).toStdString());
    EXPECT_EQ(target.dropped().size(), 2);
}

TEST_F(RecordingPreviewDesktopTest, AClickOnTheSoundButtonReachesTheModel)
{
    RecordingPreviewView *view = show(fixtureMovie());
    RecordingPreviewModel &model = view->model();
    int toggles = 0;
    model.onToggleMute = [&] {
        ++toggles;
        model.setMuted(!model.isMuted());
    };
    PreviewMuteButton *button = view->muteButton();
    ASSERT_TRUE(holdFrame(*view->playerView()->player(), 0.0));
    const QRect disc = onScreen(button);
    ASSERT_EQ(disc.size(), QSize(28, 28));
    EXPECT_EQ(button->accessibleName().toStdString(), "Sound off");
    const QImage muted = screenPixels(disc);

    // The square's corner is outside the disc: nothing, not even the start of a move of the panel, whose
    // background lies there. The centre toggles, once.
    x.moveTo(disc.left() + 1, disc.top() + 1);
    x.click(1);
    QTest::qWait(100);
    x.moveTo(disc.center().x(), disc.center().y());
    x.click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggles > 0; }, 5000)) << "the click never reached the model";
    QTest::qWait(100);
    EXPECT_EQ(toggles, 1) << "the corner of the square is not the button";
    EXPECT_FALSE(model.isMuted());
    EXPECT_EQ(button->accessibleName().toStdString(), "Sound on");
    EXPECT_EQ(button->toolTip().toStdString(), "Mute");
    x.moveTo(kParked.x(), kParked.y());
    const QImage sounding = screenPixels(disc);
    EXPECT_TRUE(sounding != muted) << "the symbol changed on screen";

    x.moveTo(disc.center().x(), disc.center().y());
    x.click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggles == 2; }, 5000));
    EXPECT_EQ(button->accessibleName().toStdString(), "Sound off");
    EXPECT_EQ(button->toolTip().toStdString(), "Turn the sound on");
    x.moveTo(kParked.x(), kParked.y());
    EXPECT_TRUE(screenPixels(disc) == muted) << "back to the muted symbol";
}

TEST_F(RecordingPreviewDesktopTest, ThePencilShowsWhileThePointerIsOverTheName)
{
    RecordingPreviewView *view = show(fixtureMovie());
    ASSERT_TRUE(holdFrame(*view->playerView()->player(), 0.0));
    RenameField *field = view->renameField();
    const QRect name = onScreen(field);
    // The field and 8 pixels of the panel around it.
    const QRect area = name.adjusted(-8, -8, 8, 8);
    const QRect inField(8, 8, name.width(), name.height());
    SymbolImage *symbol = field->findChild<SymbolImage *>();
    ASSERT_TRUE(symbol);
    const QRect pencil(symbol->mapTo(field, QPoint(0, 0)) + inField.topLeft(), symbol->size());
    // Beside the field's rounded corner on the left, at mid-height: the field's fill against the panel's.
    const QPoint fieldFill(inField.left() + 2, inField.center().y());
    const QPoint panelFill(inField.left() - 3, inField.center().y());

    const QImage before = screenPixels(area);
    saveArtefact(before, QStringLiteral("preview-name-before-hover.png"));
    EXPECT_TRUE(sameColor(before.pixelColor(fieldFill), before.pixelColor(panelFill), 2)) << "no highlight yet";
    EXPECT_EQ(pixelsAwayFrom(before, pencil, before.pixelColor(fieldFill), 12), 0) << "no pencil yet";

    x.moveTo(name.center().x(), name.center().y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isHovering(); }, 5000));
    advance(1.0);
    ASSERT_EQ(field->pencilOpacity(), 1.0);
    const QImage after = screenPixels(area);
    saveArtefact(after, QStringLiteral("preview-name-hovered.png"));
    const QColor fill = after.pixelColor(fieldFill), outside = after.pixelColor(panelFill);
    EXPECT_GT(fill.lightness(), outside.lightness() + 4) << "the 5 % white highlight";
    EXPECT_GT(pixelsAwayFrom(after, pencil, fill, 30), 10) << "the pencil shows";
    EXPECT_FALSE(field->isFocused()) << "hovering does not take the keyboard";

    x.moveTo(kParked.x(), kParked.y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->isHovering(); }, 5000));
    advance(1.0);
    EXPECT_TRUE(screenPixels(area) == before) << "leaving takes the pencil and the highlight away";
}

TEST_F(RecordingPreviewDesktopTest, ScreenshotsOverALightAndADarkDesktop)
{
    const qint64 size = QFileInfo(fixtureMovie()).size();
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        const QString name = QLatin1String(schemeName(scheme));
        Appearance::shared().overrideColorScheme(scheme);
        Backdrop desktop;
        Theme::setColorScheme(&desktop, scheme);
        desktop.setGeometry(0, 0, 1920, 1080);
        desktop.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
        const QColor backdrop = Theme::paneBackground().resolve(scheme);

        RecordingPreviewView *view = show(fixtureMovie());
        RecordingPreviewModel &model = view->model();
        MoviePlayer &player = *view->playerView()->player();
        model.setFacts(RecordingInfo::Facts {2.0, QSize(640, 360)});
        model.setFileSize(size);
        model.setClicks(2);
        // Each picture: the panel and 10 pixels of the desktop around it, taken once the panel has its size.
        const auto shoot = [&](const QString &state) {
            advance(1.0);
            QCoreApplication::processEvents();
            const QRect area = panel->frameGeometry().adjusted(-10, -10, 10, 10);
            EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(area)) << state.toStdString() << " fits the screen";
            const QImage shot = screenPixels(area);
            saveArtefact(shot, QStringLiteral("preview-%1-%2.png").arg(state, name));
            EXPECT_TRUE(sameColor(shot.pixelColor(3, 3), backdrop, 3)) << "the desktop around it";
            // The clear strip on top shows the panel's own dark material, whatever the desktop.
            EXPECT_LT(shot.pixelColor(10 + RecordingPreviewView::kWidth / 2, 10 + 13).lightness(), 90)
                << state.toStdString() << ": the panel stays dark";
            return shot;
        };
        // Where a widget of the view is in a picture from shoot().
        const auto in = [&](const QWidget *widget) {
            return QRect(widget->mapTo(view, QPoint(0, 0)) + QPoint(10, 10), widget->size());
        };

        // The movie playing, held at one second: the marker where the player fits that frame.
        player.play();
        EXPECT_TRUE(QTest::qWaitFor([&] { return player.currentFrameTime() > 0.2; }, 10000)) << "the movie plays";
        ASSERT_TRUE(holdFrame(player, 1.0));
        QImage shot = shoot(QStringLiteral("playing"));
        const QRect video = in(view->playerView());
        const QRectF fitted = PlayerView::fittedRect(QSizeF(640, 360), QRectF(video));
        const QPointF expected = fitted.topLeft() + MovieMaker::markerCentre(1.0) * (fitted.width() / 640);
        int markerPixels = 0;
        const QPointF marker = brightPixelsCentre(shot, video.adjusted(4, 4, -4, -40), &markerPixels);
        EXPECT_NEAR(marker.x(), expected.x(), 1.5);
        EXPECT_NEAR(marker.y(), expected.y(), 1.5);
        EXPECT_NEAR(markerPixels, 9 * 9, 30) << "the 16-pixel marker at the video's scale";
        const QRect picker = in(view->zoomControls()->picker());
        const int pickerLit = brightest(shot, picker);

        // Without a pointer track: the note under a dimmed picker.
        model.setClicks(std::nullopt);
        shot = shoot(QStringLiteral("no-track"));
        ASSERT_TRUE(view->zoomControls()->showsNote());
        const QRect zoom = in(view->zoomControls());
        const QRect noteArea(zoom.left(), picker.bottom() + 9, zoom.width(), zoom.bottom() - picker.bottom() - 9);
        EXPECT_GT(pixelsAwayFrom(shot, noteArea, shot.pixelColor(noteArea.right(), noteArea.top()), 40), 100)
            << "the note's text";
        EXPECT_LT(brightest(shot, picker), pickerLit - 60) << "the picker is dimmed";

        // A save at 42 %: the progress row in place of the actions, its bar 42 % accent.
        model.setClicks(2);
        model.setExport(RecordingPreviewModel::Export {RecordingFormat::Mp4, 0.42});
        shot = shoot(QStringLiteral("saving"));
        ASSERT_TRUE(view->exportProgress());
        const QRect progress = in(view->exportProgress());
        const QRect cancel = in(view->exportProgress()->cancelButton());
        const double barWidth = cancel.left() - 10 - progress.left();
        const QColor accent = Theme::accentNS();
        const Runs bar = runsOf(shot, progress, accent, 8, 10);
        EXPECT_NEAR(bar.longest, 0.42 * barWidth, 2) << "of a bar " << barWidth << " wide";
        EXPECT_GE(bar.rows, 3);
        EXPECT_LE(bar.rows, 5) << "the bar is 4 high";
        const Runs everywhere = runsOf(shot, shot.rect(), accent, 8, 10);
        EXPECT_EQ(everywhere.rows, bar.rows) << "no accent button beside the bar: Make a Clip is gone";

        // The silence warning and a message over the video.
        model.setExport(std::nullopt);
        model.setSilentWarning(true);
        model.showToast(QStringLiteral("Clip saved · Caption copied"));
        shot = shoot(QStringLiteral("silent-warning"));
        ASSERT_TRUE(view->silentWarning()->isVisible());
        const QRect warning = in(view->silentWarning());
        const QColor tinted = shot.pixelColor(warning.right() - 4, warning.center().y());
        const QColor beside = shot.pixelColor(warning.right() + 4, warning.center().y());
        EXPECT_GT(tinted.red() - tinted.blue(), beside.red() - beside.blue() + 15) << "the orange-tinted box";
        const QRect toastBand(video.left(), video.top() + 10, video.width(), PreviewToast::kHeight);
        int toastText = 0;
        const QPointF toastCentre = brightPixelsCentre(shot, toastBand, &toastText);
        EXPECT_GT(toastText, 40) << "the message's white text";
        EXPECT_NEAR(toastCentre.x(), video.center().x() + 0.5, 4) << "centred over the video";
        EXPECT_EQ(brightPixelsCentre(shot, QRect(video.left() + 4, video.top() + 1, video.width() - 8, 8)).x(), -1)
            << "nothing bright above the message: it rests 10 below the top";

        // A rename that failed: the facts line in orange.
        model.setSilentWarning(false);
        advance(RecordingPreviewModel::kToastDuration);
        model.setRenameError(QStringLiteral("There is already a recording called “Demo”."));
        shot = shoot(QStringLiteral("rename-error"));
        const QRect facts = in(view->factsLine());
        int orange = 0;
        for (int row = facts.top(); row <= facts.bottom(); ++row)
            for (int col = facts.left(); col <= facts.right(); ++col) {
                const QColor c = shot.pixelColor(col, row);
                if (c.red() > 120 && c.red() - c.blue() > 70 && c.green() > c.blue())
                    ++orange;
            }
        EXPECT_GT(orange, 40) << "the error in orange";
        EXPECT_FALSE(view->toast()->isShowing());

        panel.reset();
    }
}

// The panel the preview controller shows, as the program shows it.
class PreviewPanelDesktopTest : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        ASSERT_FALSE(fixtureMovie().isEmpty());
        controller = std::make_unique<RecordingPreviewController>(scheduler, defaults.defaults());
        controller->playsMovies = false;
    }
    void TearDown() override
    {
        controller.reset();
        ThemeFixture::TearDown();
    }

    // Shows the fixture and waits for the panel; its clear strip along the top, on the screen.
    RecorderPanel *showPanel()
    {
        controller->show(fixtureMovie(), nullptr);
        RecorderPanel *panel = controller->panel();
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
        advance(1.0); // slid in
        QCoreApplication::processEvents();
        return panel;
    }

    // Lets the panel's motion and size settle, then waits until the X server has it where Qt does: pictures and
    // clicks are aimed from there, and a panel that grows moves its buttons up.
    bool settled(RecorderPanel *panel)
    {
        advance(1.0);
        QCoreApplication::processEvents();
        return QTest::qWaitFor(
            [&] {
                QGuiApplication::sync();
                return DesktopTools::geometry(panel->winId()) == panel->geometry();
            },
            5000);
    }

    // Runs the event loop and virtual time until `done` holds (at most 60 s of real time).
    bool waitFor(const std::function<bool()> &done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 60000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            advance(0.05);
        }
        return true;
    }

    TempDefaults defaults;
    std::unique_ptr<RecordingPreviewController> controller;
};

// Where the desktop can't blur behind a window (xcompmgr doesn't), the panel's material is opaque: the clear
// strip along its top shows the same dark tone over a light and a dark desktop. Where the compositing manager
// announces blurring (KWin's property on the root window, set here), the panel asks for it and stays frosted.
TEST_F(PreviewPanelDesktopTest, TheMaterialIsOpaqueUnlessTheDesktopBlursBehindIt)
{
    const auto announceBlur = [](bool on) {
        if (on)
            DesktopTools::run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-f"),
                QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION"), QStringLiteral("32c"), QStringLiteral("-set"),
                QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION"), QStringLiteral("0")});
        else
            DesktopTools::run(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION")});
    };
    for (const bool blurs : {false, true}) {
        SCOPED_TRACE(blurs ? "the desktop blurs" : "no blur");
        announceBlur(blurs);
        QList<QColor> strip;
        for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
            Backdrop desktop;
            Theme::setColorScheme(&desktop, scheme);
            desktop.setGeometry(0, 0, 1920, 1080);
            desktop.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
            RecorderPanel *panel = showPanel();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->isSeeThrough(), blurs);
            const QRect frame = panel->frameGeometry();
            const QImage shot = screenPixels(frame);
            saveArtefact(shot, QStringLiteral("preview-material-%1-%2.png")
                                   .arg(blurs ? QStringLiteral("blurred") : QStringLiteral("opaque"),
                                       QLatin1String(schemeName(scheme))));
            strip.append(shot.pixelColor(frame.width() / 2, 13));
            EXPECT_EQ(DesktopTools::property(panel->winId(), QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION"))
                          .contains(QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION(CARDINAL)")),
                blurs)
                << "blur asked for exactly where the desktop blurs";
            controller->close();
            advance(1.0);
        }
        if (blurs) {
            EXPECT_FALSE(sameColor(strip[0], strip[1], 10)) << "frosted: the desktop shows through";
        } else {
            const QColor opaque = HudMaterial::fill(false);
            EXPECT_TRUE(sameColor(strip[0], opaque, 3)) << "over a light desktop";
            EXPECT_TRUE(sameColor(strip[1], opaque, 3)) << "over a dark desktop";
        }
    }
    announceBlur(false);
}

// The panel floats above other windows; its Save As dialog and its alerts come above it (the window manager
// keeps a window's own dialogs above it), with or without a window manager.
TEST_F(PreviewPanelDesktopTest, SaveAsAndAlertsComeAboveThePanel)
{
    // What keeps a window's dialogs above it is a window manager: the fault showed under one.
    TestWindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox did not start";
    RecorderPanel *panel = showPanel();
    ASSERT_NE(panel, nullptr);
    const quint64 panelId = panel->winId();
    // Runs `open`, which shows a modal dialog, and reports where the dialog stands against the panel while
    // it shows; then closes it.
    const auto stackingWhileOpen = [&](const std::function<void()> &open) {
        QString fault = QStringLiteral("no dialog showed");
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            const quint64 dialogId = dialog->winId();
            const QList<quint64> order = DesktopTools::stackingOrder();
            if (!order.contains(dialogId) && fault == QStringLiteral("no dialog showed") && waited.elapsed() < 10000)
                return; // not mapped or not managed yet
            fault = order.indexOf(dialogId) > order.indexOf(panelId)
                ? QString()
                : QStringLiteral("dialog at %1, panel at %2 of %3 windows")
                      .arg(order.indexOf(dialogId))
                      .arg(order.indexOf(panelId))
                      .arg(order.size());
            const QString framed = DesktopTools::frameFault(panelId);
            if (!framed.isEmpty())
                fault += QStringLiteral("; the panel shows a frame: ") + framed;
            poll.stop();
            dialog->done(QDialog::Rejected);
        });
        poll.start(50);
        open();
        return fault;
    };

    const QString saveAs = stackingWhileOpen([&] { controller->model()->onSave(RecordingFormat::Mp4); });
    EXPECT_TRUE(saveAs.isEmpty()) << "Save As: " << qPrintable(saveAs);
    const QString alert = stackingWhileOpen(
        [&] { Alerts::show(QStringLiteral("Zinnet couldn't save the file."), QStringLiteral("Why"), controller->panel()); });
    EXPECT_TRUE(alert.isEmpty()) << "the alert: " << qPrintable(alert);
}

// A zoomed copy is named after its recording with " (zoom)" added, too long for the name field: the panel shows
// the name's start, shortened at its end with "…", as the field's start looks for a name that is only that start.
// Pictures over a light and a dark desktop.
TEST_F(PreviewPanelDesktopTest, AZoomedCopysLongNameShowsItsStart)
{
    QTemporaryDir folder;
    const QString movie = folder.filePath(QStringLiteral("Zinnet Recording 2026-12-15 at 08.06.19.mov"));
    ASSERT_TRUE(QFile::copy(fixtureMovie(), movie));
    controller->show(movie, nullptr);
    controller->model()->setZoomMode(ZoomMode::Clicks);
    controller->model()->onSaveZoom();
    const QString copy = folder.filePath(QStringLiteral("Zinnet Recording 2026-12-15 at 08.06.19 (zoom).mov"));
    ASSERT_TRUE(waitFor([&] { return controller->model() && controller->model()->url() == copy; }))
        << "the zoomed copy was not shown";
    RecordingPreviewModel &model = *controller->model();
    const QString title = model.title();
    ASSERT_EQ(title.toStdString(), "Zinnet Recording 2026-12-15 at 08.06.19 (zoom)");
    RenameField *field = controller->view()->renameField();
    QLineEdit *edit = field->lineEdit();
    RecorderPanel *panel = controller->panel();
    ASSERT_TRUE(settled(panel));

    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        Backdrop desktop;
        Theme::setColorScheme(&desktop, scheme);
        desktop.setGeometry(0, 0, 1920, 1080);
        desktop.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
        WindowStack::raiseIfCovered(panel->windowHandle());
        const auto shoot = [&] {
            advance(1.0);
            QCoreApplication::processEvents();
            return screenPixels(onScreen(field));
        };
        model.setTitle(title);
        const QImage shown = shoot();
        saveArtefact(screenPixels(panel->frameGeometry().adjusted(-10, -10, 10, 10)),
            QStringLiteral("preview-zoomed-copy-%1.png").arg(QLatin1String(schemeName(scheme))));
        saveArtefact(shown, QStringLiteral("preview-zoomed-copy-name-%1.png").arg(QLatin1String(schemeName(scheme))));

        // The field's text: the name's start and "…", within the field.
        const QString text = edit->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Zinnet Recording 2026-12-15"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("…"))) << text.toStdString();
        EXPECT_LT(text.size(), title.size());

        // Its start on the screen looks like a field holding only that start.
        const QString start = QStringLiteral("Zinnet Recording 2026");
        const int startWidth = QFontMetrics(edit->font()).horizontalAdvance(start);
        model.setTitle(start);
        const QImage alone = shoot();
        const QRect startArea(edit->mapTo(field, QPoint(0, 0)), QSize(startWidth, edit->height()));
        EXPECT_TRUE(shown.copy(startArea) == alone.copy(startArea)) << "the field shows the name's start";
        model.setTitle(title);
    }
}

// The test desktop has nothing that opens folders. There a save ends in its message alone, as where one does: the
// reveal that follows it notes the failure once in the log at info level, with no alert. Make a Clip is clicked
// on the panel; MP4 is picked from the Save As menu and the proposed name confirmed in the dialog.
TEST_F(PreviewPanelDesktopTest, ASaveEndsInItsMessageWhereNothingOpensFolders)
{
    XTestDisplay x;
    ASSERT_TRUE(x.isOpen());
    QTemporaryDir folder;
    const QString movie = folder.filePath(QStringLiteral("Demo.mov"));
    ASSERT_TRUE(QFile::copy(fixtureMovie(), movie));
    // Alerts as the program shows them. The Save As dialog is confirmed; any other dialog is noted and closed.
    controller->alert
        = [this](const QString &title, const QString &text) { Alerts::show(title, text, controller->panel()); };
    QStringList dialogs;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (qobject_cast<QFileDialog *>(dialog)) {
            dialog->accept();
            return;
        }
        dialogs << dialog->windowTitle();
        dialog->done(QDialog::Rejected);
    });
    poll.start(50);
    LogCapture log;
    controller->show(movie, nullptr);
    RecorderPanel *panel = controller->panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    RecordingPreviewView *view = controller->view();
    ASSERT_TRUE(waitFor([&] { return view->model().facts().has_value(); }));
    QStringList toasts;
    QObject::connect(&view->model(), &RecordingPreviewModel::toastChanged, [&] {
        if (const std::optional<QString> toast = view->model().toast())
            toasts << *toast;
    });
    // The pointer stays where it clicked: moved on at once, the release reached the button with the pointer's
    // next position, outside it.
    const auto clickOn = [&](const QRect &area) {
        x.moveTo(area.center().x(), area.center().y());
        x.click(1);
    };

    struct Case
    {
        const char *what;
        std::function<void()> start;
        QString saved;
        QString toast;
    };
    const Case cases[] = {
        {"Make a Clip", [&] { clickOn(onScreen(view->makeClipButton())); },
            folder.filePath(QStringLiteral("Demo (clip).mov")), QStringLiteral("Clip saved · Caption copied")},
        {"Save As MP4",
            [&] {
                clickOn(onScreen(view->saveAsButton()));
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return view->saveAsMenu() && view->saveAsMenu()->isVisible(); }, 5000));
                QMenu *menu = view->saveAsMenu();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
                for (QAction *action : menu->actions())
                    if (action->text() == QStringLiteral("MP4 (H.264)"))
                        clickOn(
                            menu->actionGeometry(action).translated(DesktopTools::geometry(menu->winId()).topLeft()));
            },
            folder.filePath(QStringLiteral("Demo.mp4")), QStringLiteral("Saved")},
    };
    const QString noted = QStringLiteral("zinnet[app] info: No application opens ") + folder.path();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int notedBefore = log.count(noted);
        ASSERT_TRUE(settled(panel));
        c.start();
        ASSERT_TRUE(waitFor([&] { return controller->job() != nullptr; })) << "no save started";
        ASSERT_TRUE(waitFor([&] { return controller->job() == nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFile::exists(c.saved));
        EXPECT_EQ(toasts.value(toasts.size() - 1).toStdString(), c.toast.toStdString());
        EXPECT_TRUE(view->toast()->isShowing());
        EXPECT_TRUE(dialogs.isEmpty()) << qPrintable(dialogs.join(QStringLiteral("; ")));
        EXPECT_EQ(log.count(noted) - notedBefore, 1) << qPrintable(log.lines().join(QLatin1Char('\n')));
        EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[screen-recording] error:")), 0);
        dialogs.clear();
    }
}
