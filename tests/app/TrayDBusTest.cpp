// The tray as a desktop that draws tray menus itself sees it: with a StatusNotifierWatcher on the test
// desktop's session bus, Qt exports the icon over D-Bus, and this test reads the exported menu through
// com.canonical.dbusmenu GetLayout from a connection of its own, as a panel does. The exported tree has the
// same visible items, titles, check marks and submenus as the QMenu, in plain-item form; clicking items with
// Event and opening the menu with AboutToShow work as from a panel; the real program keeps its exported menu
// in step with the settings and its today line with the clicks it counts, and its "Recordings…" opens the
// recordings window. Runs only on the test desktop.
#include "app/MenuBarActions.h"
#include "app/MenuBarController.h"
#include "base/Scheduler.h"
#include "feedback/CustomSounds.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "platform/Autostart.h"
#include "support/DesktopTools.h"
#include "support/MovieMaker.h"
#include "support/TempDefaults.h"
#include "support/ZinnetProcess.h"
#include "TrayPanel.h"
#include "TrayTestSupport.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");

// A stand-in watcher, and a panel's own bus connection that reads and clicks the menu of the item that
// registered with it.
class PanelFixture : public ::testing::Test, protected TrayPanel
{
protected:
    void SetUp() override
    {
        QFile::remove(Autostart::filePath());
        ASSERT_TRUE(start()) << "the test watcher did not start";
    }

    void click(const MenuNode *node) { ASSERT_TRUE(TrayPanel::click(node)); }
};

// The tray controller of this process, exported to the panel.
class TrayDBusTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        if (HasFatalFailure())
            return;
        controller = std::make_unique<MenuBarController>(settings, login, sounds, &actions, scheduler);
        ASSERT_TRUE(waitForItem()) << "the tray icon never registered with the watcher";
    }

    void TearDown() override
    {
        controller.reset();
        PanelFixture::TearDown();
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    QTemporaryDir soundsDir;
    CustomSounds sounds {soundsDir.path()};
    VirtualScheduler scheduler;
    FakeMenuActions actions {settings, login, scheduler};
    std::unique_ptr<MenuBarController> controller;
};

// Walks the QMenu and the exported tree side by side.
void expectSameTree(const QMenu *menu, const MenuNode &node, const QString &where)
{
    const QList<QAction *> items = TrayMenuReader::visibleItems(menu);
    const QList<MenuNode> exported = node.shown();
    ASSERT_EQ(exported.size(), items.size()) << where.toStdString();
    for (int i = 0; i < items.size(); ++i) {
        const QAction *item = items[i];
        const MenuNode &shown = exported[i];
        const QString title = TrayMenuReader::titleOf(item);
        SCOPED_TRACE(QString(where + QStringLiteral(" › ") + title).toStdString());
        EXPECT_EQ(shown.title(), title);
        EXPECT_EQ(shown.enabled(), item->isEnabled());
        EXPECT_EQ(shown.checked(), item->isCheckable() ? std::optional(item->isChecked()) : std::nullopt);
        if (item->menu())
            expectSameTree(item->menu(), shown, where + QStringLiteral(" › ") + title);
        else
            EXPECT_TRUE(shown.children.isEmpty());
    }
}

} // namespace

TEST_F(TrayDBusTest, ExportedMenuHasTheSameItemsAndStates)
{
    EXPECT_EQ(controller->rows(), MenuBarController::Rows::PlainItems) << "a desktop-drawn menu gets plain rows";
    EXPECT_FALSE(controller->iconScreenFrame()) << "a D-Bus tray tells no position";
    settings.setReleaseSoundsEnabled(false);
    settings.setVolume(0.999);
    controller->refresh();

    const MenuNode root = layout();
    QStringList top;
    for (const MenuNode &node : root.shown())
        top.append(node.title());
    EXPECT_EQ(top,
        QStringList({"Zinnet: Crisp · 100%", "-", "Sound", "Volume: 100%", "-", "Release Sounds", "Scroll Ticks",
            "Click Ripples", "Launch at Login", "-", "Settings…", "About Zinnet", "-", "Quit Zinnet"}));
    expectSameTree(controller->menu(), root, QStringLiteral("menu"));
    ASSERT_NE(root.find(QStringLiteral("Release Sounds")), nullptr);
    EXPECT_EQ(root.find(QStringLiteral("Release Sounds"))->checked(), false);
    EXPECT_EQ(root.find(QStringLiteral("Crisp"))->checked(), true);
    EXPECT_EQ(toolTipTitle(), QStringLiteral("Zinnet: On · Crisp"));

    settings.setEnabled(false);
    controller->refresh();
    EXPECT_EQ(toolTipTitle(), QStringLiteral("Zinnet: Paused · Crisp"));
    expectSameTree(controller->menu(), layout(), QStringLiteral("menu"));
}

TEST_F(TrayDBusTest, PanelClicksReachTheItems)
{
    click(layout().find(QStringLiteral("Release Sounds")));
    ASSERT_TRUE(waitUntil([this] { return !settings.releaseSoundsEnabled(); }));
    EXPECT_EQ(temp.readRaw(QStringLiteral("releaseSounds")).toString(), QStringLiteral("false"));
    EXPECT_TRUE(waitUntil([this] { return checkedState(QStringLiteral("Release Sounds")) == false; }));

    click(layout().find(QStringLiteral("Blitz")));
    ASSERT_TRUE(waitUntil([this] { return settings.sound() == SoundChoice::builtin(SoundProfile::ID::Blitz); }));
    EXPECT_EQ(temp.readRaw(QStringLiteral("profile")).toString(), QStringLiteral("blitz"));
    EXPECT_EQ(actions.previews.size(), 1u);

    click(layout().find(QStringLiteral("40%")));
    ASSERT_TRUE(waitUntil([this] { return settings.volume() == 0.4; }));
    scheduler.advance(0.25);
    EXPECT_EQ(actions.previews.size(), 2u) << "one preview after the volume was chosen";
    EXPECT_TRUE(waitUntil([this] { return layout().find(QStringLiteral("Volume: 40%")) != nullptr; }));

    ASSERT_TRUE(waitUntil([this] { return layout().find(QStringLiteral("Zinnet: Blitz · 40%")) != nullptr; }));
    click(layout().find(QStringLiteral("Zinnet: Blitz · 40%")));
    ASSERT_TRUE(waitUntil([this] { return !settings.isEnabled(); }));
    // The exported layout follows the menu on a later turn of the event loop: wait for it too.
    ASSERT_TRUE(waitUntil([this] {
        return checkedState(QStringLiteral("Zinnet: Paused")) == std::optional<bool>(false);
    })) << "the exported header shows the switch off";

    // Opening the menu reads the autostart entry again, as it was changed by hand.
    QDir().mkpath(QFileInfo(Autostart::filePath()).absolutePath());
    QFile entry(Autostart::filePath());
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Zinnet\nExec=/usr/bin/zinnet\n");
    entry.close();
    EXPECT_EQ(checkedState(QStringLiteral("Launch at Login")), false);
    call(menuPath(), kMenuInterface, QStringLiteral("AboutToShow"), {0});
    EXPECT_TRUE(waitUntil([this] { return checkedState(QStringLiteral("Launch at Login")) == true; }));

    click(layout().find(QStringLiteral("Settings…")));
    ASSERT_TRUE(waitUntil([this] { return actions.settingsShown == 1; }));
}

// The real program: its delegate keeps the exported menu in step with the settings it writes.
using TrayProgram = PanelFixture;
TEST_F(TrayProgram, ExportedMenuFollowsTheSettings)
{
    ZinnetProcess zinnet;
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    ASSERT_TRUE(waitForItem(10000)) << "the program's tray icon never registered";
    EXPECT_NE(layout().find(QStringLiteral("Zinnet: Crisp · 70%")), nullptr);
    EXPECT_EQ(toolTipTitle(), QStringLiteral("Zinnet: On · Crisp"));

    click(layout().find(QStringLiteral("Scroll Ticks")));
    ASSERT_TRUE(waitUntil([&] { return checkedState(QStringLiteral("Scroll Ticks")) == std::optional<bool>(false); }));
    click(layout().find(QStringLiteral("Zinnet: Crisp · 70%")));
    ASSERT_TRUE(waitUntil([&] { return layout().find(QStringLiteral("Zinnet: Paused")) != nullptr; }));
    EXPECT_EQ(toolTipTitle(), QStringLiteral("Zinnet: Paused · Crisp"));
    EXPECT_EQ(zinnet.stop(), 0);
    const QSettings stored(zinnet.settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("scrollTicks")).toString(), QStringLiteral("false"));
    EXPECT_EQ(stored.value(QStringLiteral("enabled")).toString(), QStringLiteral("false"));
}

// The today line follows the clicks the program counts, as a panel reads it.
TEST_F(TrayProgram, TodayLineCountsTheClicks)
{
    ZinnetProcess zinnet;
    zinnet.environment().insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Listening for mouse clicks")));
    ASSERT_TRUE(waitForItem(10000)) << "the program's tray icon never registered";
    ASSERT_TRUE(waitUntil([&] { return layout().find(QStringLiteral("Today: 0 clicks")) != nullptr; }))
        << "the today line shows from the start";

    QProcess::execute(
        QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300")});
    for (int i = 0; i < 3; ++i) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        QThread::msleep(600); // no double-clicks
    }
    EXPECT_TRUE(waitUntil([&] { return layout().find(QStringLiteral("Today: 3 clicks")) != nullptr; }, 5000));
    EXPECT_EQ(zinnet.stop(), 0);
}

// The tray's "Recordings…" opens the program's recordings window over the movies in its home.
TEST_F(TrayProgram, RecordingsItemOpensTheWindow)
{
    ZinnetProcess zinnet;
    const QString folder = zinnet.home() + QStringLiteral("/Videos/Zinnet");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(MovieMaker::markerMovie(
        folder + QStringLiteral("/Zinnet Recording A.mov"), QStringLiteral("320x180"), 2, 30, false));
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    ASSERT_TRUE(waitForItem(10000)) << "the program's tray icon never registered";
    EXPECT_TRUE(DesktopTools::windowsNamed(QStringLiteral("Recordings")).isEmpty());
    click(layout().find(QStringLiteral("Recordings…")));
    const QList<quint64> windows = DesktopTools::waitForWindows(QStringLiteral("Recordings"), 1, 10000);
    ASSERT_EQ(windows.size(), 1) << "the recordings window never opened";
    const QRect frame = DesktopTools::geometry(windows.first());
    EXPECT_GE(frame.width(), 720);
    EXPECT_GE(frame.height(), 500);
    // The card's poster arrives: the marker's white shows in the first card's picture, left of its duration
    // badge (white text too).
    const QString artifacts = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    const QRect picture(20, 85, 160, 100);
    bool poster = false;
    const QDeadlineTimer deadline(15000);
    while (!poster && !deadline.hasExpired()) {
        const QImage window = DesktopTools::grabScreen(frame);
        for (int y = picture.top(); y <= picture.bottom() && !poster; ++y)
            for (int x = picture.left(); x <= picture.right() && !poster; ++x)
                poster = window.pixelColor(x, y) == Qt::white;
        if (poster && !artifacts.isEmpty())
            window.save(artifacts + QStringLiteral("/recordings-from-tray.png"));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        QThread::msleep(50);
    }
    EXPECT_TRUE(poster) << "no card with the movie's poster";
    EXPECT_EQ(zinnet.stop(), 0);
}
