// The settings window of the real program on the test desktop, opened by a second copy: every tab in the
// light and dark appearance kept as artefacts, and the frame checked by its pixels (the divider, the pane
// background, the icon's place, the footer's last line) and, switched off, the grey icon and still grey dot.
// In the Basics tab: a drag along the volume slider writes "volume" and, at the release, plays a preview
// press and its release 0.08 s later at the sink; a click on the login switch writes the autostart entry.
// The try-it pad: the face's place, three held glows in their buttons' colours, the grid slid by a wheel
// notch, the chips lit by what the program heard, no menu on a right click; a click that activates the window
// (another one active, under openbox) still leaves its glow.
// Where a control is comes from the same pane built in this process, with the same fonts.
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "base/Scheduler.h"
#include "settings-ui/ClickPad.h"
#include "settings-ui/HeardChips.h"
#include "settings-ui/ControlsPane.h"
#include "settings-ui/LaunchAtLoginRow.h"
#include "theme/SegmentedControl.h"
#include "settings-ui/SettingsContext.h"
#include "theme/SwitchToggle.h"
#include "theme/ThemeSlider.h"
#include "settings-ui/VolumeRow.h"
#include "tour/Updater.h"
#include "tour/UpdatesRow.h"
#include "support/SoundCapture.h"
#include "support/TempDefaults.h"
#include "theme/Theme.h"
#include "support/DesktopTools.h"
#include "support/ZinnetProcess.h"
#include "../theme/ScreenshotSupport.h"
#include "TestWindowManager.h"
#include "../theme/ThemeTestSupport.h"
#include "support/BuildTree.h"

#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Zinnet Settings");

struct OpenWindow
{
    ZinnetProcess zinnet;
    QRect frame;
};

// Starts the program in `scheme` with `settings` stored, and opens its settings window through a second copy.
bool open(OpenWindow &w, const char *scheme, const QVariantMap &settings = {})
{
    w.zinnet.environment().insert(QStringLiteral("ZINNET_COLOR_SCHEME"), QString::fromLatin1(scheme));
    if (!settings.isEmpty())
        w.zinnet.writeSettings(settings);
    if (!w.zinnet.start() || !w.zinnet.waitForLog(QStringLiteral("Zinnet started")))
        return false;
    if (w.zinnet.runSecondCopy() != 0)
        return false;
    const QList<quint64> windows = DesktopTools::waitForWindows(kTitle, 1);
    if (windows.size() != 1)
        return false;
    w.frame = DesktopTools::geometry(windows[0]);
    QThread::msleep(400); // the first paint and the compositor
    return true;
}

// The window's pixels as the screen shows them.
QImage shot(const OpenWindow &w)
{
    return DesktopTools::grabScreen().copy(w.frame).convertToFormat(QImage::Format_RGB32);
}

// Where a tab's segment is, in window coordinates: the header is laid out as the window lays it out.
QPoint tabCentre(int index)
{
    SegmentedControl header({QStringLiteral("Basics"), QStringLiteral("Customize"), QStringLiteral("Stats")},
        SegmentedControl::Look::Tabs);
    header.resize(439, header.sizeHint().height());
    const QPointF c = header.segmentRect(index).center();
    return QPoint(281 + int(c.x()), 14 + int(c.y()));
}

void click(const OpenWindow &w, QPoint at)
{
    const QPoint global = w.frame.topLeft() + at;
    DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
        QString::number(global.x()), QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(600); // the pill's slide and the new pane's first paint
}

bool blue(QRgb p)
{
    return qBlue(p) - qRed(p) > 60;
}

// The first row, going down column x from y0, whose pixel differs from `background` by more than a shade.
int firstInk(const QImage &image, int x, int y0, int y1, QRgb background, int step = 1)
{
    for (int y = y0; y != y1; y += step) {
        const QRgb p = image.pixel(x, y);
        if (std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                + std::abs(qBlue(p) - qBlue(background))
            > 60)
            return y;
    }
    return -1;
}

int greenPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qGreen(p) > qRed(p) + 30 && qGreen(p) > qBlue(p) + 20;
        }
    return count;
}

} // namespace

TEST(SettingsWindow, EveryTabInBothAppearancesAndTheFrameInPlace)
{
    // Another program records the microphone, as during a call: the Basics tab shows the call banner.
    QProcess call;
    call.start(QStringLiteral("parecord"), {QStringLiteral("--raw"), QStringLiteral("/dev/null")});
    ASSERT_TRUE(call.waitForStarted(5000));
    for (const char *scheme : {"light", "dark"}) {
        SCOPED_TRACE(scheme);
        OpenWindow w;
        ASSERT_TRUE(open(w, scheme));
        ASSERT_EQ(w.frame.size(), QSize(720, 500));
        const char *tabs[] = {"basics", "customize", "stats"};
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                click(w, tabCentre(i));
            const QImage image = shot(w);
            saveArtefact(image, QStringLiteral("settings-%1-%2.png").arg(QLatin1String(tabs[i]), QLatin1String(scheme)));
            if (i == 0) {
                int orange = 0; // the banner's tint under the Sound heading
                for (int x = 310; x < 690; x += 4)
                    for (int y = 78; y < 108; y += 2)
                        orange += qRed(image.pixel(x, y)) > qBlue(image.pixel(x, y)) + 12;
                EXPECT_GT(orange, 200) << "the call banner shows while the microphone is in use";
            }
            if (i != 2)
                continue;
            // On the Stats tab, the frame: the pane's background starts right after the divider.
            const QColor pane = Theme::paneBackground().resolve(
                QLatin1String(scheme) == QLatin1String("dark") ? ColorScheme::Dark : ColorScheme::Light);
            const QColor divider = over(Theme::rowDivider().resolve(
                QLatin1String(scheme) == QLatin1String("dark") ? ColorScheme::Dark : ColorScheme::Light), pane);
            for (int y : {60, 250, 490}) {
                EXPECT_TRUE(sameColor(image.pixelColor(281, y), pane)) << "pane background from x = 281";
                EXPECT_FALSE(sameColor(image.pixelColor(280, y), pane, 1)) << "the divider at x = 280";
                EXPECT_TRUE(sameColor(image.pixelColor(280, y), divider, 16));
            }
            // The icon's tile (inset a little in its 46-point box at (20, 14)).
            const QRgb sidebar = image.pixel(8, 37);
            EXPECT_NEAR(firstInk(image, 43, 0, 60, sidebar), 16, 1) << "the icon's box starts 14 down";
            int left = -1;
            for (int x = 0; x < 60 && left < 0; ++x)
                if (blue(image.pixel(x, 37)))
                    left = x;
            EXPECT_NEAR(left, 22, 1) << "and 20 from the left";
            // The footer's last line ends 18 above the bottom (its letters end at the baseline, above that).
            int lowest = -1;
            for (int y = 499; y > 400 && lowest < 0; --y)
                for (int x = 18; x < 262 && lowest < 0; ++x)
                    if (firstInk(image, x, y, y + 1, image.pixel(270, y)) == y)
                        lowest = y;
            EXPECT_GE(lowest, 474);
            EXPECT_LT(lowest, 482);
            EXPECT_GT(greenPixels(image, QRect(70, 20, 120, 40)), 0) << "the green dot while listening";
        }
        EXPECT_EQ(w.zinnet.stop(), 0);
    }
    call.kill();
    call.waitForFinished();
}

TEST(SettingsWindow, SwitchedOffTheIconIsGreyAndTheDotStill)
{
    OpenWindow w;
    ASSERT_TRUE(open(w, "light", {{QStringLiteral("enabled"), false}}));
    const QImage image = shot(w);
    saveArtefact(image, QStringLiteral("settings-off-light.png"));
    const QRgb centre = image.pixel(35, 25); // inside the tile, away from the white pointer
    EXPECT_LE(std::abs(qRed(centre) - qBlue(centre)), 6) << "no colour while off";
    EXPECT_EQ(greenPixels(image, QRect(70, 20, 120, 40)), 0) << "a grey dot: Paused";
    EXPECT_EQ(w.zinnet.stop(), 0);
}

namespace {

void xdotool(const QStringList &arguments)
{
    DesktopTools::run(QStringLiteral("xdotool"), arguments);
}

// The Basics pane as the window lays it out (below the 52-point tab header, 439 wide), built here.
struct BasicsReplica
{
    BasicsReplica()
    {
        pane.resize(439, 500 - 52);
        pane.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // A point of `widget` in window coordinates, with the column scrolled to `scroll`.
    QPoint inWindow(QWidget *widget, QPoint local, int scroll = 0)
    {
        pane.verticalScrollBar()->setValue(scroll);
        return widget->mapTo(pane.widget(), local) + QPoint(281, 52 - scroll);
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
    Updater updater;
    SettingsContext context = [this] {
        SettingsContext c(model);
        c.updatesRow = [this](const SettingsContext &) { return new UpdatesRow(updater); };
        return c;
    }();
    ControlsPane pane {context};
};

} // namespace

TEST(SettingsWindow, VolumeDragPreviewsAtTheReleaseAndTheLoginSwitchWritesTheEntry)
{
    SoundCapture capture {QStringLiteral("zinnet_null.monitor")};
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
    OpenWindow w;
    ASSERT_TRUE(open(w, "light", {{QStringLiteral("enabled"), false}}));
    BasicsReplica replica;
    ThemeSlider *slider = replica.pane.volumeRow()->slider();
    EXPECT_EQ(replica.inWindow(replica.pane.volumeRow(), QPoint(0, 0)).x(), 305) << "rows from x = 305";
    EXPECT_EQ(replica.pane.volumeRow()->width(), 391);

    const auto global = [&](QPoint p) { return w.frame.topLeft() + p; };
    const QPoint from = global(replica.inWindow(slider, slider->knobCentre(0.2).toPoint()));
    const QPoint to = global(replica.inWindow(slider, slider->knobCentre(0.5).toPoint()));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()), QString::number(from.y())});
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 5; ++step) {
        const int x = from.x() + (to.x() - from.x()) * step / 5;
        xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(from.y())});
        QThread::msleep(30);
    }
    capture.waitForFrames(capture.frames() + 480, 2);
    const std::size_t beforeRelease = capture.frames();
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

    const std::optional<SoundCapture::Sound> press = capture.waitForSound(beforeRelease, 0.01f, 3.0);
    ASSERT_TRUE(press.has_value()) << "a preview press at the release";
    const std::size_t rate = SoundCapture::kSampleRate;
    ASSERT_TRUE(capture.waitForFrames(press->frame + rate / 4, 3.0));
    // The release is the next onset: a 2-ms window much louder than the one before it, after the press's
    // attack. 0.08 s after the press; a busy machine may run its timer late, never early.
    const std::size_t window = rate / 500;
    std::optional<double> apart;
    for (std::size_t at = press->frame + rate * 3 / 100; at + window < press->frame + rate / 4 && !apart; at += window) {
        const float before = capture.peak(at - window, at);
        const float now = capture.peak(at, at + window);
        if (now > 0.01f && now > 3 * before)
            apart = double(at - press->frame) / rate;
    }
    ASSERT_TRUE(apart.has_value()) << "and its release";
    EXPECT_GE(*apart, 0.07);
    EXPECT_LE(*apart, 0.16);

    QVariant volume;
    for (int i = 0; i < 20 && !volume.isValid(); ++i, QThread::msleep(100))
        volume = w.zinnet.storedSetting(QStringLiteral("volume"));
    ASSERT_TRUE(volume.isValid()) << "the drag wrote the volume";
    EXPECT_NEAR(volume.toDouble(), 0.5, 0.03);

    // The login switch, after scrolling the column to its end.
    const QString entry = w.zinnet.home() + QStringLiteral("/.config/autostart/app.zinnet.Zinnet.desktop");
    EXPECT_FALSE(QFile::exists(entry));
    const QPoint inPane = global(QPoint(500, 300));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(inPane.x()), QString::number(inPane.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("15"), QStringLiteral("5")});
    QThread::msleep(300);
    SwitchToggle *loginSwitch = replica.pane.launchAtLoginRow()->toggle();
    const int end = replica.pane.verticalScrollBar()->maximum();
    const QPoint at = global(replica.inWindow(loginSwitch, loginSwitch->rect().center(), end));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    for (int i = 0; i < 20 && !QFile::exists(entry); ++i)
        QThread::msleep(100);
    EXPECT_TRUE(QFile::exists(entry)) << "the click wrote the autostart entry";
    EXPECT_EQ(w.zinnet.stop(), 0);
}

namespace {

// The try-it pad's face in window coordinates.
const QPoint kPad(16, 80);

// Sum of the channel differences of two colours.
int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The pad's plain face in a shot, away from the grid's dots, the glows and the prompt.
QColor faceOf(const QImage &shot)
{
    return shot.pixelColor(kPad + QPoint(42, 147));
}

// How far the 3 x 3 pixels around a pad point stand out from `face`: a dot of the grid shows here.
int ink(const QImage &image, QPoint local, const QColor &face)
{
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            sum += distance(image.pixelColor(kPad + local + QPoint(dx, dy)), face);
    return sum;
}

// Pixels of a chip that carry the accent: a lit chip has its tint, text and check mark in it.
int accentPixels(const QImage &image, const QRect &chip)
{
    int count = 0;
    for (int y = chip.top(); y <= chip.bottom(); ++y)
        for (int x = chip.left(); x <= chip.right(); ++x)
            count += blue(image.pixel(kPad + QPoint(x, y)));
    return count;
}

void pointerAt(const OpenWindow &w, QPoint local)
{
    const QPoint g = w.frame.topLeft() + kPad + local;
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(g.x()), QString::number(g.y())});
}

// The pad as the window lays it out, built here with the same fonts, for where its chips are.
struct PadReplica
{
    QRect chip(int i) const
    {
        const QRectF r = pad.chips()->chipRect(i);
        return r.translated(pad.chips()->pos()).toAlignedRect().adjusted(2, 2, -2, -2);
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
    ClickPad pad {model, nullptr};
};

} // namespace

TEST(SettingsWindow, TryPadShowsGlowsMovesItsGridAndTicksTheChips)
{
    PadReplica replica;
    for (const char *scheme : {"light", "dark"}) {
        SCOPED_TRACE(scheme);
        OpenWindow w;
        // Without the desktop's ripples over the pad, its own pixels can be checked.
        ASSERT_TRUE(open(w, scheme, {{QStringLiteral("ripples"), false}}));
        QImage before = shot(w);

        // The face spans (16, 80)-(264, 342): scan a row and a column from outside in.
        const QColor sidebarLeft = before.pixelColor(8, 211), sidebarTop = before.pixelColor(140, 72);
        int left = -1, right = -1, top = -1, bottom = -1;
        for (int x = 8; x < 60 && left < 0; ++x)
            left = distance(before.pixelColor(x, 211), sidebarLeft) > 1 ? x : -1;
        for (int x = 275; x > 220 && right < 0; --x)
            right = distance(before.pixelColor(x, 211), sidebarLeft) > 1 ? x : -1;
        for (int y = 72; y < 120 && top < 0; ++y)
            top = distance(before.pixelColor(140, y), sidebarTop) > 1 ? y : -1;
        for (int y = 355; y > 300 && bottom < 0; --y)
            bottom = distance(before.pixelColor(140, y), sidebarTop) > 1 ? y : -1;
        EXPECT_EQ(left, 16);
        EXPECT_EQ(right, 263);
        EXPECT_EQ(top, 80);
        EXPECT_EQ(bottom, 341);
        for (int i = 0; i < 3; ++i)
            EXPECT_LT(accentPixels(before, replica.chip(i)), 3) << "chip " << i << " grey before any input";

        // Between dots: columns at 7 + 14k, rows at 14k before any scroll.
        const QColor face = faceOf(before);
        EXPECT_GT(ink(before, {7, 28}, face), 40) << "a dot of the grid";
        EXPECT_LT(ink(before, {7, 22}, face), 20);

        // One notch up slides the rows 8 down.
        pointerAt(w, {124, 160});
        xdotool({QStringLiteral("click"), QStringLiteral("4")});
        // Middle, right and left held at three places.
        const QPoint a(42, 35), b(112, 35), c(182, 35);
        pointerAt(w, a);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("2")});
        pointerAt(w, b);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("3")});
        pointerAt(w, c);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        pointerAt(w, {124, 250});
        QThread::msleep(500);
        const QImage held = shot(w);
        saveArtefact(held, QStringLiteral("try-pad-%1.png").arg(QLatin1String(scheme)));
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        xdotool({QStringLiteral("mouseup"), QStringLiteral("3")});
        xdotool({QStringLiteral("mouseup"), QStringLiteral("2")});

        // Each shot is measured against its own face: the face lets the sidebar's material through, and that
        // changes when the window becomes active, which the pointer's arrival may do between two shots.
        const QColor heldFace = faceOf(held);
        EXPECT_LT(ink(held, {7, 28}, heldFace), 20) << "the grid moved";
        EXPECT_GT(ink(held, {7, 22}, heldFace), 40);
        // Each glow's centre: its button's ripple colour at 0.3 over the face (middle takes the other colour).
        const struct
        {
            QPoint at;
            const char *colour;
        } glows[] = {{a, Settings::kDefaultOtherColor}, {b, Settings::kDefaultRightColor}, {c, Settings::kDefaultLeftColor}};
        for (const auto &g : glows) {
            QColor tint(QString::fromLatin1(g.colour));
            tint.setAlphaF(0.3f);
            EXPECT_TRUE(sameColor(held.pixelColor(kPad + g.at), over(tint, heldFace), 8)) << g.colour;
        }
        EXPECT_GT(accentPixels(held, replica.chip(0)), 10) << "Left ticked (the middle button counts there)";
        EXPECT_GT(accentPixels(held, replica.chip(1)), 10) << "Right ticked";
        EXPECT_GT(accentPixels(held, replica.chip(2)), 10) << "Scroll ticked";

        // The right button's release opened no menu: the pad below its glow is still the pad.
        QThread::msleep(700);
        const QImage after = shot(w);
        EXPECT_TRUE(sameColor(after.pixelColor(kPad + b + QPoint(40, 60)), faceOf(after), 12));
        EXPECT_TRUE(sameColor(after.pixelColor(kPad + b), faceOf(after), 12)) << "glows gone after their release";
        EXPECT_EQ(w.zinnet.stop(), 0);
    }
}

TEST(SettingsWindow, TryPadTakesAClickWhileAnotherWindowIsActive)
{
    TestWindowManager wm;
    ASSERT_TRUE(wm.started());
    OpenWindow w;
    ASSERT_TRUE(open(w, "light", {{QStringLiteral("ripples"), false}}));
    QProcess other;
    other.start(BuildTree::path(ZINNET_TEST_WINDOW), {QStringLiteral("--geometry"), QStringLiteral("1400"),
                                                        QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("200")});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.canReadLine(); }, 10000));
    const QString id = QString::fromLatin1(other.readLine()).trimmed();
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    QThread::msleep(300);
    ASSERT_EQ(DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed().toULongLong(),
        id.toULongLong())
        << "the other window is active";
    w.frame = DesktopTools::geometry(DesktopTools::windowsNamed(kTitle).value(0));

    pointerAt(w, {42, 35});
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QThread::msleep(400);
    const QImage held = shot(w);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QColor tint(QString::fromLatin1(Settings::kDefaultLeftColor));
    tint.setAlphaF(0.3f);
    EXPECT_TRUE(sameColor(held.pixelColor(kPad + QPoint(42, 35)), over(tint, faceOf(held)), 8))
        << "the click that activates the window leaves its glow";
    other.kill();
    other.waitForFinished();
    EXPECT_EQ(w.zinnet.stop(), 0);
}
