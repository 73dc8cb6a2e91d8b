// Nibbo in the real program, on an X server of the test's own (1440 × 900, no panels), read from outside:
// where the two "Nibbo" windows sit for each size and each stored centre (unreadable centres give the default
// corner); no window without "petEnabled"; dragging with xdotool (a move within 3 pixels does nothing, a drag
// moves both windows and stores the centre, a drop half off the screen snaps back); the transparent margin
// lets presses through; with and without openbox the windows wear no frame, the pointer over the tile is the
// pet's, over the margin the desktop's, and a drag and the menu work; the tile's orange shows with and without
// a compositing manager, never a black square;
// under openbox the window states skip the taskbar and say the layer, clicking the pet takes no focus, and
// "Always on Top" in the pet's menu moves the same two windows from one layer to the other and back; without a
// compositing manager a pet fully covered by another window rests until it is uncovered; when the compositing
// manager ends, the remade windows keep their layer and the pet still reacts; the X screen saver rests it
// until it ends; the red badge shows over the tile's upper right while the program records the screen
// and goes after.
#include "support/DesktopTools.h"
#include "support/PrivateDisplay.h"
#include "support/ScopedEnv.h"
#include "support/ZinnetProcess.h"
#include "support/BuildTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString kTitle = QStringLiteral("Nibbo");

bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(30);
    }
    return true;
}

QString artifactPath(const QString &name)
{
    QString dir = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

void xdotool(const QStringList &args)
{
    DesktopTools::run(QStringLiteral("xdotool"), args);
}

void pointerTo(QPoint p)
{
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

// The program's windows that show now: its context menu adds one.
QList<quint64> visibleProgramWindows()
{
    return DesktopTools::searchWindows({QStringLiteral("--onlyvisible"), QStringLiteral("--class"), QStringLiteral("zinnet")});
}

// The window the pointer is over, as xdotool names it.
QString windowUnderPointer()
{
    static const QRegularExpression window(QStringLiteral("WINDOW=(\\d+)"));
    return window.match(DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")}))
        .captured(1);
}

// As waitFor, turning the event loop meanwhile so that the program's log is read.
bool waitReading(const std::function<bool()> &condition, int timeoutMs)
{
    return waitFor(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return condition();
        },
        timeoutMs);
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The program on a display of the test's own; the tools the test runs look at the same display.
class PetProgram : public ::testing::Test
{
protected:
    PetProgram() : display(QSize(1440, 900)), env("DISPLAY", display.name().toLocal8Bit()) { }

    ~PetProgram() override
    {
        program.stop();
        if (wm.state() != QProcess::NotRunning) {
            wm.terminate();
            wm.waitForFinished(5000);
        }
    }

    void startWindowManager()
    {
        wm.setProcessEnvironment(display.environment());
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(wm.waitForStarted(5000));
        ASSERT_TRUE(waitFor(
            [] {
                return DesktopTools::run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"));
            },
            10000));
    }

    // A plain X window at `geometry` (x, y, width, height), shown once this returns; killed with the process.
    std::unique_ptr<QProcess> openTestWindow(const QStringList &geometry)
    {
        auto window = std::make_unique<QProcess>();
        window->setProcessEnvironment(display.environment());
        window->start(BuildTree::path(ZINNET_TEST_WINDOW), QStringList {QStringLiteral("--geometry")} + geometry);
        EXPECT_TRUE(window->waitForStarted());
        EXPECT_TRUE(window->waitForReadyRead(10000)) << "a test window did not show"; // its id, once mapped
        return window;
    }

    // Starts the program with `settings`; true when `windows` "Nibbo" windows appeared.
    bool start(const QVariantMap &settings, int windows = 2)
    {
        program.environment().insert(QStringLiteral("DISPLAY"), display.name());
        program.writeSettings(settings);
        if (!program.start() || !program.waitForLog(QStringLiteral("Zinnet started")))
            return false;
        found = DesktopTools::waitForWindows(kTitle, windows, 10000);
        return found.size() == windows;
    }

    // The pet window (the smaller) and the effects window.
    std::pair<QRect, QRect> frames() const
    {
        QList<QRect> rects;
        for (quint64 id : DesktopTools::windowsNamed(kTitle))
            rects << DesktopTools::geometry(id);
        if (rects.size() != 2)
            return {};
        if (rects[0].width() > rects[1].width())
            std::swap(rects[0], rects[1]);
        return {rects[0], rects[1]};
    }
    quint64 windowOfWidth(int width) const
    {
        for (quint64 id : DesktopTools::windowsNamed(kTitle))
            if (DesktopTools::geometry(id).width() == width)
                return id;
        return 0;
    }

    PrivateDisplay display;
    ScopedEnv env;
    ZinnetProcess program;
    QProcess wm;
    QList<quint64> found;
};

} // namespace

TEST_F(PetProgram, WindowsSitWhereTheSizeAndTheStoredCentreSay)
{
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    struct Case
    {
        QString size;
        QVariant center; // invalid: none stored
        QRect pet;
        QRect fx;
    };
    const QRect smallDefault(1320, 784, 96, 96);
    const QRect smallDefaultFx(1289, 753, 158, 158);
    const QList<Case> cases = {
        {QStringLiteral("small"), {}, smallDefault, smallDefaultFx},
        {QStringLiteral("medium"), {}, QRect(1307, 771, 110, 110), QRect(1270, 734, 185, 185)},
        {QStringLiteral("large"), {}, QRect(1293, 758, 126, 126), QRect(1251, 716, 211, 211)},
        {QStringLiteral("small"), QStringLiteral("500,400"), QRect(452, 356, 96, 96), QRect(421, 325, 158, 158)},
        {QStringLiteral("small"), QStringLiteral("5,5"), QRect(-12, -8, 96, 96), QRect(-43, -39, 158, 158)},
        {QStringLiteral("small"), QStringLiteral("5000,5000"), QRect(1356, 820, 96, 96), QRect(1325, 789, 158, 158)},
        {QStringLiteral("small"), QStringLiteral("1e300,5"), QRect(1356, -8, 96, 96), QRect(1325, -39, 158, 158)},
        {QStringLiteral("small"), QStringLiteral("100,,200"), QRect(52, 156, 96, 96), QRect(21, 125, 158, 158)},
        {QStringLiteral("small"), QStringLiteral("100,abc,200"), QRect(52, 156, 96, 96), QRect(21, 125, 158, 158)},
        {QStringLiteral("small"), QStringLiteral("abc"), smallDefault, smallDefaultFx},
        {QStringLiteral("small"), QStringLiteral("100"), smallDefault, smallDefaultFx},
        {QStringLiteral("small"), QStringLiteral("1,2,3"), smallDefault, smallDefaultFx},
        {QStringLiteral("small"), QStringLiteral(" 100,200"), smallDefault, smallDefaultFx},
        {QStringLiteral("small"), QStringLiteral("nan,0"), smallDefault, smallDefaultFx},
        {QStringLiteral("small"), QStringLiteral("inf,5"), smallDefault, smallDefaultFx},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.size + QLatin1Char(' ') + c.center.toString()).toStdString());
        QVariantMap settings {{QStringLiteral("petEnabled"), true}, {QStringLiteral("petSize"), c.size}};
        if (c.center.isValid())
            settings.insert(QStringLiteral("petCenter"), c.center);
        else
            QSettings(program.settingsFile(), QSettings::IniFormat).remove(QStringLiteral("petCenter"));
        ASSERT_TRUE(start(settings)) << qPrintable(program.logLines().join(QLatin1Char('\n')));
        EXPECT_TRUE(waitFor([&] { return frames() == std::pair(c.pet, c.fx); }))
            << "pet " << frames().first.x() << "," << frames().first.y() << " " << frames().first.width()
            << ", effects " << frames().second.x() << "," << frames().second.y() << " " << frames().second.width();
        program.stop();
    }

    ASSERT_TRUE(start({{QStringLiteral("petEnabled"), false}}, 0));
    QThread::msleep(500);
    EXPECT_TRUE(DesktopTools::windowsNamed(kTitle).isEmpty()) << "no pet while it is off";
}

TEST_F(PetProgram, DraggingMovesThePetAndStoresWhereItLanded)
{
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    ASSERT_TRUE(start({{QStringLiteral("petEnabled"), true}}));
    const auto atRest = frames();
    ASSERT_EQ(atRest.first, QRect(1320, 784, 96, 96));

    // Within 3 pixels: nothing moves, nothing is stored. The pointer rests on the pet first, as a hand's does.
    pointerTo({1368, 828});
    QThread::msleep(300);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QThread::msleep(200);
    pointerTo({1370, 829});
    QThread::msleep(300);
    EXPECT_EQ(frames(), atRest);
    pointerTo({1268, 778});
    EXPECT_TRUE(waitFor([&] { return frames().first.topLeft() == QPoint(1220, 734); }));
    EXPECT_EQ(frames().second.topLeft(), QPoint(1189, 703)) << "the effects window moves with it";
    EXPECT_FALSE(program.storedSetting(QStringLiteral("petCenter")).isValid()) << "stored only when dropped";
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(waitFor([&] { return program.storedSetting(QStringLiteral("petCenter")).toString() == "1268,778"; }))
        << qPrintable(program.storedSetting(QStringLiteral("petCenter")).toString());

    // Dropped half off the right edge: snaps back inside.
    pointerTo({1268, 778});
    QThread::msleep(300);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QThread::msleep(200);
    pointerTo({1300, 700});
    pointerTo({1430, 500});
    QThread::msleep(200);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(waitFor([&] { return frames().first.topLeft() == QPoint(1356, 456); }))
        << frames().first.x() << "," << frames().first.y();
    EXPECT_TRUE(waitFor([&] { return program.storedSetting(QStringLiteral("petCenter")).toString() == "1404,500"; }));

    // The transparent margin: the pointer there is over whatever lies below, and a press drags nothing.
    const QRect pet = frames().first;
    const quint64 petId = windowOfWidth(96);
    pointerTo(pet.topLeft() + QPoint(2, 2));
    const QString under = DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("getmouse"), QStringLiteral("--shell")});
    EXPECT_FALSE(under.contains(QStringLiteral("WINDOW=%1\n").arg(petId))) << qPrintable(under);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    pointerTo(pet.topLeft() + QPoint(-80, -80));
    QThread::msleep(300);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_EQ(frames().first, pet);
}

// With and without a window manager the pet's windows come out unframed (a frame would take the pointer meant
// for the pet, or for what lies under the effects window's clear margin): the pointer over the tile is over the
// pet window, over the margin it is over the desktop; a drag moves the pet and stores where it landed, and a
// right click opens its menu.
TEST_F(PetProgram, TheWindowsWearNoFrameAndThePetTakesThePointerUnderAWindowManagerToo)
{
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    static const QRegularExpression rootId(QStringLiteral("Window id: (0x[0-9a-fA-F]+)"));
    const QString root = QString::number(
        rootId.match(DesktopTools::run(QStringLiteral("xwininfo"), {QStringLiteral("-root")})).captured(1).toULongLong(nullptr, 16));
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "openbox" : "no window manager");
        if (managed)
            startWindowManager();
        QSettings(program.settingsFile(), QSettings::IniFormat).remove(QStringLiteral("petCenter"));
        ASSERT_TRUE(start({{QStringLiteral("petEnabled"), true}, {QStringLiteral("petOnTop"), true}}));
        ASSERT_TRUE(waitFor([&] { return frames().first == QRect(1320, 784, 96, 96); }));
        const quint64 petId = windowOfWidth(96);
        const quint64 fxId = windowOfWidth(158);
        for (const quint64 id : {petId, fxId}) {
            QString fault;
            EXPECT_TRUE(waitFor([&] { return (fault = DesktopTools::frameFault(id)).isEmpty(); }, 2000))
                << "window " << id << ": " << qPrintable(fault);
        }

        // xdotool names the top-level window under the pointer: the pet window, or the frame that holds it alone.
        const QString parent = QString::number(
            QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-fA-F]+)"))
                .match(DesktopTools::run(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), QString::number(petId)}))
                .captured(1)
                .toULongLong(nullptr, 16));
        pointerTo({1368, 828});
        QString under;
        EXPECT_TRUE(waitFor(
            [&] {
                under = windowUnderPointer();
                return under == QString::number(petId) || (under == parent && parent != root);
            },
            2000))
            << "over the tile: " << qPrintable(under) << ", the pet window is " << petId << " in " << qPrintable(parent);
        pointerTo({1295, 760}); // the effects window's clear corner
        EXPECT_TRUE(waitFor([&] { return (under = windowUnderPointer()) == root; }, 2000))
            << "over the effects window's margin: " << qPrintable(under) << ", the desktop is " << qPrintable(root);

        pointerTo({1368, 828});
        QThread::msleep(300);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        QThread::msleep(200);
        pointerTo({1300, 800});
        pointerTo({1268, 778});
        QThread::msleep(200);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        EXPECT_TRUE(waitFor([&] { return program.storedSetting(QStringLiteral("petCenter")).toString() == "1268,778"; }))
            << qPrintable(program.storedSetting(QStringLiteral("petCenter")).toString());
        EXPECT_EQ(frames().first.topLeft(), QPoint(1220, 734));

        const QList<quint64> before = visibleProgramWindows();
        QThread::msleep(300);
        xdotool({QStringLiteral("click"), QStringLiteral("3")});
        EXPECT_TRUE(waitFor([&] { return visibleProgramWindows().size() > before.size(); })) << "no context menu";
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        EXPECT_TRUE(waitFor([&] { return visibleProgramWindows().size() == before.size(); })) << "the menu stays";
        program.stop();
    }
}

TEST_F(PetProgram, TheTileShowsWithAndWithoutACompositingManager)
{
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "composited" : "shaped");
        if (composited) {
            ASSERT_TRUE(display.startCompositor());
        }
        ASSERT_TRUE(start({{QStringLiteral("petEnabled"), true}}));
        pointerTo({10, 10});
        const QColor orange(239, 157, 48);
        QImage shot;
        const bool shown = waitFor(
            [&] {
                shot = DesktopTools::grabScreen();
                return !shot.isNull() && near(shot.pixelColor(1340, 855), orange, 25);
            },
            8000);
        shot.save(artifactPath(composited ? QStringLiteral("pet-composited.png") : QStringLiteral("pet-shaped.png")));
        EXPECT_TRUE(shown) << qPrintable(shot.pixelColor(1340, 855).name());
        // The pet window's corner and the effects window's margin show the desktop (white, or the grey the
        // compositing manager paints it), never black.
        const QColor desktop = shot.pixelColor(700, 450);
        EXPECT_GT(desktop.lightness(), 100);
        for (const QPoint p : {QPoint(1321, 785), QPoint(1292, 756)})
            EXPECT_TRUE(near(shot.pixelColor(p), desktop, 10)) << qPrintable(shot.pixelColor(p).name());
        program.stop();
    }
}

TEST_F(PetProgram, UnderAWindowManagerItSkipsTheTaskbarKeepsItsLayerAndTakesNoFocus)
{
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    startWindowManager();
    ASSERT_TRUE(start({{QStringLiteral("petEnabled"), true}, {QStringLiteral("petOnTop"), true}}));
    const quint64 petId = windowOfWidth(96);
    const quint64 fxId = windowOfWidth(158);
    ASSERT_NE(petId, 0u);
    ASSERT_NE(fxId, 0u);
    for (quint64 id : {petId, fxId}) {
        const QString state = DesktopTools::property(id, QStringLiteral("_NET_WM_STATE"));
        EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << qPrintable(state);
        EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_ABOVE"))) << qPrintable(state);
        EXPECT_FALSE(state.contains(QStringLiteral("_NET_WM_STATE_BELOW"))) << qPrintable(state);
    }
    EXPECT_EQ(frames().first, QRect(1320, 784, 96, 96)) << "the window manager keeps the pet where it is put";

    const auto active = [] {
        return DesktopTools::run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    };
    const QString before = active();
    pointerTo({1368, 828});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(500);
    EXPECT_EQ(active(), before) << "clicking the pet takes no focus";
    program.stop();

    ASSERT_TRUE(start({{QStringLiteral("petEnabled"), true}, {QStringLiteral("petOnTop"), false}}));
    const QString state = DesktopTools::property(windowOfWidth(96), QStringLiteral("_NET_WM_STATE"));
    EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_BELOW"))) << qPrintable(state);
    EXPECT_FALSE(state.contains(QStringLiteral("_NET_WM_STATE_ABOVE"))) << qPrintable(state);
}

// "Always on Top" in the pet's context menu: the window manager moves the very same two windows between its
// layers (above normal windows, below them) and back, the effects window staying right above the pet window.
TEST_F(PetProgram, AlwaysOnTopFromTheMenuMovesTheSameWindowsBetweenLayers)
{
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    startWindowManager();
    ASSERT_TRUE(start({{QStringLiteral("petEnabled"), true}, {QStringLiteral("petOnTop"), true}}));
    const quint64 petId = windowOfWidth(96);
    const quint64 fxId = windowOfWidth(158);
    ASSERT_NE(petId, 0u);
    ASSERT_NE(fxId, 0u);
    // A normal window away from the pet, so that the layers show in the stacking order and the pet stays
    // reachable for the pointer in either layer.
    auto normal = openTestWindow({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("600"), QStringLiteral("400")});
    const quint64 normalId = QString::fromLatin1(normal->readAllStandardOutput()).trimmed().toULongLong();
    ASSERT_NE(normalId, 0u);

    // Bottom to top, as the window manager stacks its clients.
    const auto stacking = [] {
        QList<quint64> ids;
        const QString text = DesktopTools::run(
            QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto it = hex.globalMatch(text); it.hasNext();)
            ids << it.next().captured().toULongLong(nullptr, 16);
        return ids;
    };
    // Empty when the windows are in the layer `onTop` asks for; otherwise what is not.
    const auto layerFault = [&](bool onTop) -> QString {
        const QString wanted = onTop ? QStringLiteral("_NET_WM_STATE_ABOVE") : QStringLiteral("_NET_WM_STATE_BELOW");
        const QString other = onTop ? QStringLiteral("_NET_WM_STATE_BELOW") : QStringLiteral("_NET_WM_STATE_ABOVE");
        for (quint64 id : {petId, fxId}) {
            const QString state = DesktopTools::property(id, QStringLiteral("_NET_WM_STATE"));
            if (!state.contains(wanted) || state.contains(other))
                return QStringLiteral("window %1: %2").arg(id).arg(state.trimmed());
        }
        const QList<quint64> order = stacking();
        const qsizetype pet = order.indexOf(petId), fx = order.indexOf(fxId), plain = order.indexOf(normalId);
        const QString stack = QStringLiteral("pet %1, effects %2, normal window %3").arg(pet).arg(fx).arg(plain);
        if (pet < 0 || plain < 0 || fx != pet + 1)
            return QStringLiteral("the effects window is not right above the pet window: ") + stack;
        if ((pet > plain) != onTop)
            return QStringLiteral("the pet is on the wrong side of a normal window: ") + stack;
        const QString stored = program.storedSetting(QStringLiteral("petOnTop")).toString();
        if (stored != (onTop ? QStringLiteral("true") : QStringLiteral("false")))
            return QStringLiteral("stored petOnTop: ") + stored;
        return {};
    };
    // Right click on the tile, then the menu's second item by keyboard (the open menu holds the keyboard).
    const auto toggleFromTheMenu = [&] {
        const auto visible = visibleProgramWindows;
        const QList<quint64> before = visible();
        pointerTo({1368, 828});
        QThread::msleep(300);
        xdotool({QStringLiteral("click"), QStringLiteral("3")});
        ASSERT_TRUE(waitFor([&] {
            const QList<quint64> now = visible();
            return std::any_of(now.begin(), now.end(), [&](quint64 id) { return !before.contains(id); });
        })) << "the context menu did not open";
        QThread::msleep(300);
        xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
        EXPECT_TRUE(waitFor([&] { return visible().size() == before.size(); })) << "the menu did not close";
    };

    QString fault = layerFault(true);
    EXPECT_TRUE(fault.isEmpty()) << qPrintable(fault);
    toggleFromTheMenu();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(waitFor([&] { return (fault = layerFault(false)).isEmpty(); })) << qPrintable(fault);
    toggleFromTheMenu();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(waitFor([&] { return (fault = layerFault(true)).isEmpty(); })) << qPrintable(fault);
    QList<quint64> now = DesktopTools::windowsNamed(kTitle);
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, (QList<quint64> {std::min(petId, fxId), std::max(petId, fxId)})) << "no window was made anew";
    EXPECT_EQ(frames().first, QRect(1320, 784, 96, 96)) << "the pet stays where it is";
    normal->kill();
    normal->waitForFinished();
}

// The compositing manager ends under a live pet on top: the program remakes both windows as shaped ones, and
// the new windows are in the same layer, their frames run again and a press on the tile makes the pet react.
TEST_F(PetProgram, WhenTheCompositingManagerEndsThePetLivesOnInItsLayer)
{
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    ASSERT_TRUE(display.startCompositor());
    startWindowManager();
    QThread::msleep(500); // the compositing manager takes its selection
    ASSERT_TRUE(start({{QStringLiteral("petEnabled"), true}, {QStringLiteral("petOnTop"), true}}));
    const QString alive = QStringLiteral("Nibbo comes alive");
    ASSERT_TRUE(program.waitForLog(QStringLiteral("Listening for mouse clicks"), 10000));
    ASSERT_TRUE(program.waitForLog(alive, 10000)) << qPrintable(program.logLines().join(QLatin1Char('\n')));
    const int aliveBefore = program.countLog(alive);
    const QList<quint64> before = DesktopTools::windowsNamed(kTitle);
    ASSERT_EQ(before.size(), 2);
    // Empty when both windows say the above layer; otherwise what one says.
    const auto layerFault = [](const QList<quint64> &ids) -> QString {
        for (quint64 id : ids) {
            const QString state = DesktopTools::property(id, QStringLiteral("_NET_WM_STATE"));
            if (!state.contains(QStringLiteral("_NET_WM_STATE_ABOVE")) || state.contains(QStringLiteral("_NET_WM_STATE_BELOW")))
                return QStringLiteral("window %1: %2").arg(id).arg(state.trimmed());
        }
        return {};
    };
    QString fault;
    ASSERT_TRUE(waitFor([&] { return (fault = layerFault(before)).isEmpty(); })) << qPrintable(fault);

    display.stopCompositor();
    ASSERT_TRUE(program.waitForLog(QStringLiteral("Compositing manager stopped"), 10000))
        << qPrintable(program.logLines().join(QLatin1Char('\n')));
    QList<quint64> after;
    ASSERT_TRUE(waitFor([&] {
        after = DesktopTools::windowsNamed(kTitle);
        return after.size() == 2 && !after.contains(before[0]) && !after.contains(before[1]);
    })) << "the windows were not remade";
    EXPECT_TRUE(waitFor([&] { return (fault = layerFault(after)).isEmpty(); })) << qPrintable(fault);
    EXPECT_TRUE(waitReading([&] { return program.countLog(alive) > aliveBefore; }, 10000))
        << qPrintable(program.logLines().join(QLatin1Char('\n')));
    EXPECT_EQ(frames().first, QRect(1320, 784, 96, 96)) << "in the same place";

    // The pointer rests on the tile first (a hover of its own), then presses it: the tile's picture moves.
    const QRect tile(1332, 792, 72, 72);
    pointerTo({1368, 828});
    QThread::msleep(1000);
    const QImage resting = DesktopTools::grabScreen(tile);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    const auto changedPixels = [&] {
        const QImage now = DesktopTools::grabScreen(tile);
        int changed = 0;
        for (int y = 0; y < std::min(now.height(), resting.height()); ++y)
            for (int x = 0; x < std::min(now.width(), resting.width()); ++x)
                changed += !near(now.pixelColor(x, y), resting.pixelColor(x, y), 12);
        return changed;
    };
    int changed = 0;
    EXPECT_TRUE(waitFor([&] { return (changed = changedPixels()) > 50; }, 3000))
        << "the pet did not react to the press: " << changed << " pixels changed";
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// The X screen saver (started and ended here with xset, as a blanking timeout or a locker would) rests the pet
// while it shows; the pet comes alive again when it ends.
TEST_F(PetProgram, TheScreenSaverRestsThePetUntilItEnds)
{
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    if (QStandardPaths::findExecutable(QStringLiteral("xset")).isEmpty())
        GTEST_SKIP() << "xset is not installed (Debian package x11-xserver-utils; scripts/deps.sh test installs it)";
    ASSERT_TRUE(start({{QStringLiteral("petEnabled"), true}}));
    const QString alive = QStringLiteral("Nibbo comes alive");
    const QString rests = QStringLiteral("Nibbo rests");
    ASSERT_TRUE(program.waitForLog(alive, 10000)) << qPrintable(program.logLines().join(QLatin1Char('\n')));
    EXPECT_EQ(program.countLog(rests), 0);

    DesktopTools::run(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("activate")});
    ASSERT_TRUE(program.waitForLog(QStringLiteral("The screen saver started"), 10000))
        << qPrintable(program.logLines().join(QLatin1Char('\n')));
    ASSERT_TRUE(program.waitForLog(rests, 10000)) << qPrintable(program.logLines().join(QLatin1Char('\n')));
    EXPECT_EQ(program.countLog(alive), 1);

    DesktopTools::run(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("reset")});
    ASSERT_TRUE(program.waitForLog(QStringLiteral("The screen saver ended"), 10000))
        << qPrintable(program.logLines().join(QLatin1Char('\n')));
    EXPECT_TRUE(waitReading([&] { return program.countLog(alive) == 2; }, 10000))
        << qPrintable(program.logLines().join(QLatin1Char('\n')));
    EXPECT_EQ(program.countLog(rests), 1);
}

// Without a compositing manager the X server tells when a window is fully covered: the pet's life stops then,
// and comes back as soon as part of it shows again (a window over half of it is not enough to stop it).
TEST_F(PetProgram, FullyCoveredWithoutACompositingManagerItRests)
{
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    ASSERT_TRUE(start({{QStringLiteral("petEnabled"), true}}));
    const QString out = QStringLiteral("Nibbo is out of sight");
    const QString in = QStringLiteral("Nibbo is in sight");
    // Over the left half of the pet window (1320..1416), then over everything.
    auto half = openTestWindow({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1368"), QStringLiteral("900")});
    auto whole = openTestWindow({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1440"), QStringLiteral("900")});
    ASSERT_TRUE(program.waitForLog(out, 10000)) << qPrintable(program.logLines().join(QLatin1Char('\n')));
    EXPECT_EQ(program.countLog(in), 0);
    whole->kill();
    whole->waitForFinished();
    ASSERT_TRUE(program.waitForLog(in, 10000)) << "half a pet shows: it lives again";
    EXPECT_EQ(program.countLog(out), 1);
    half->kill();
    half->waitForFinished();
}

// Three right clicks start a recording (the click shortcut); while it records the effects window wears the red
// badge, which goes when the recording is stopped the same way.
TEST_F(PetProgram, TheBadgeShowsWhileTheScreenIsRecorded)
{
    ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
    const QString bindings = QStringLiteral(
        R"({"toggleRecording":{"kind":"sequence","buttons":[1,1,1],"gaps":[0.2,0.2],"loose":true}})");
    ASSERT_TRUE(start({{QStringLiteral("petEnabled"), true}, {QStringLiteral("clickShortcuts.enabled"), true},
        {QStringLiteral("clickShortcuts.bindings"), bindings}, {QStringLiteral("releaseSounds"), false}}));
    ASSERT_TRUE(program.waitForLog(QStringLiteral("Listening for mouse clicks")));
    const QRect effects = frames().second;
    ASSERT_FALSE(effects.isEmpty());
    ASSERT_EQ(effects.size(), QSize(158, 158));
    // The badge is centred on the effects surface's design point (690, 104). For the small body the tile spans
    // 72 pixels for 824 design units from (43, 39.4) of the window, which puts the point at (94.6, 39.8); the
    // tilted pill reaches some 18 pixels to either side of it and 9 above and below.
    const QPointF point = QPointF(effects.topLeft()) + QPointF(43 + 590 * 72.0 / 824, 39.4 + 4 * 72.0 / 824);
    const QRectF badgeArea(point - QPointF(24, 14), QSizeF(48, 28));
    const QColor red(0xFF, 0x3B, 0x30);
    // Red pixels of the effects window near the point and elsewhere.
    const auto redPixels = [&] {
        const QImage shot = DesktopTools::grabScreen();
        std::pair<int, int> count {0, 0};
        for (int y = effects.top(); y <= effects.bottom(); ++y)
            for (int x = effects.left(); x <= effects.right(); ++x)
                if (shot.valid(x, y) && near(shot.pixelColor(x, y), red, 30))
                    ++(badgeArea.contains(QPointF(x + 0.5, y + 0.5)) ? count.first : count.second);
        return count;
    };
    EXPECT_EQ(redPixels(), std::pair(0, 0)) << "no badge before";

    // xdotool's pauses can stretch past the rhythm on a loaded machine: try again until it is heard.
    const auto toggle = [&] {
        const QString heard = QStringLiteral("Click shortcut: toggleRecording");
        const int before = program.countLog(heard);
        for (int attempt = 0; attempt < 5; ++attempt) {
            QThread::msleep(700); // the click shortcuts rest for 0.6 s after one fired
            pointerTo({300, 300});
            xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--delay"),
                QStringLiteral("100"), QStringLiteral("3")});
            if (waitReading([&] { return program.countLog(heard) > before; }, 4000))
                return true;
        }
        return false;
    };
    const auto recording = [this] {
        const QStringList lines = program.logLines();
        return std::any_of(lines.begin(), lines.end(),
            [](const QString &line) { return line.endsWith(QStringLiteral("[screen-recording] info: Recording")); });
    };
    ASSERT_TRUE(toggle()) << qPrintable(program.logLines().join(QLatin1Char('\n')));
    ASSERT_TRUE(waitReading(recording, 20000)) << qPrintable(program.logLines().join(QLatin1Char('\n')));
    std::pair<int, int> seen;
    EXPECT_TRUE(waitFor([&] { return (seen = redPixels()).first > 100; }, 8000))
        << "the badge while recording: " << seen.first << " red pixels at its place";
    QThread::msleep(1000); // it pops in on a spring
    seen = redPixels();
    EXPECT_GT(seen.first, 100) << "the badge stays while recording";
    EXPECT_EQ(seen.second, 0) << "red pixels away from the badge's place";
    DesktopTools::grabScreen().copy(effects).save(artifactPath(QStringLiteral("pet-recording-badge.png")));

    ASSERT_TRUE(toggle());
    ASSERT_TRUE(program.waitForLog(QStringLiteral("info: Saved"), 20000));
    EXPECT_TRUE(waitFor([&] { return redPixels() == std::pair(0, 0); }, 8000)) << "the badge goes after";
}
