// The tray in a tray that embeds its icons (XEmbed): trayer on the test desktop holds the icon, which shows the
// glyph where the tray put it (iconScreenFrame); a click on it opens the menu with the header and volume rows
// as widgets, and a real click on the header's switch turns the clicks off. The screenshot of the icon and
// the opened menu is saved as a test artefact. Runs only on the test desktop.
#include "app/MenuBarActions.h"
#include "app/MenuBarController.h"
#include "app/MenuHeaderView.h"
#include "app/MenuVolumeView.h"
#include "base/Scheduler.h"
#include "feedback/CustomSounds.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "support/DesktopTools.h"
#include "support/TempDefaults.h"
#include "theme/SwitchToggle.h"
#include "TrayTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

void click(const QPoint &at)
{
    DesktopTools::run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QStringLiteral("1")});
}

QImage grab(const QRect &area)
{
    QGuiApplication::sync();
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// Pixels that differ clearly from the image's top-left pixel (the tray's background).
int drawnPixels(const QImage &image)
{
    const QColor background = image.pixelColor(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            count += std::abs(p.red() - background.red()) + std::abs(p.green() - background.green())
                    + std::abs(p.blue() - background.blue())
                > 90;
        }
    }
    return count;
}

} // namespace

TEST(TrayXEmbed, IconShowsInTheTrayAndItsMenuOpensWithWidgetRows)
{
    QProcess trayer;
    trayer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    trayer.start(QStringLiteral("trayer"),
        {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("28"),
            QStringLiteral("--SetPartialStrut"), QStringLiteral("false")});
    ASSERT_TRUE(trayer.waitForStarted());
    ASSERT_TRUE(waitUntil(&QSystemTrayIcon::isSystemTrayAvailable)) << "trayer never took the tray";

    TempDefaults temp;
    Settings settings(temp.defaults());
    LaunchAtLogin login(QStringLiteral("/usr/bin/zinnet"));
    QTemporaryDir soundsDir;
    CustomSounds sounds(soundsDir.path());
    VirtualScheduler scheduler;
    FakeMenuActions actions(settings, login, scheduler);
    {
        MenuBarController controller(settings, login, sounds, &actions, scheduler);
        EXPECT_EQ(controller.rows(), MenuBarController::Rows::Widgets);
        // The tray takes the icon's window in, then places it in its row at the top right.
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        ASSERT_TRUE(waitUntil([&] {
            const std::optional<QRect> frame = controller.iconScreenFrame();
            return frame && frame->left() > screenWidth / 2;
        })) << "the icon never showed in the tray; last frame: "
            << controller.trayIcon()->geometry().x() << "," << controller.trayIcon()->geometry().y();
        // The tray may still move the icon while its row settles (a window manager places the tray's own
        // window after it has embedded it): wait until it stays put for a while.
        QRect icon = *controller.iconScreenFrame();
        QElapsedTimer still;
        still.start();
        ASSERT_TRUE(waitUntil([&] {
            const QRect now = controller.iconScreenFrame().value_or(QRect());
            if (now != icon) {
                icon = now;
                still.restart();
            }
            return still.elapsed() >= 400;
        })) << "the icon never came to rest";
        EXPECT_LT(icon.top(), 28) << "in the tray along the top edge";
        ASSERT_TRUE(waitUntil([&] { return drawnPixels(grab(icon)) > 20; })) << "the glyph is drawn";

        click(icon.center());
        ASSERT_TRUE(waitUntil([&] { return controller.menu()->isVisible() && controller.header()->isVisible(); }))
            << "a click on the icon opens the menu";
        EXPECT_TRUE(controller.volumeRow()->isVisible());
        EXPECT_GE(controller.header()->width(), MenuHeaderView::kSize.width());
        const QRect menu = controller.menu()->geometry();
        EXPECT_LE(std::abs(menu.top() - icon.bottom()), 4) << "the menu opens under the icon";
        waitUntil([] { return false; }, 300); // let the menu paint
        const QImage shot = grab(
            menu.united(icon).adjusted(-12, -4, 12, 12).intersected(QGuiApplication::primaryScreen()->geometry()));
        const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("tray-xembed-menu.png"))));
        }

        // A real click on the header's switch, inside the open menu.
        SwitchToggle *toggle = controller.header()->toggle();
        click(toggle->mapToGlobal(toggle->rect().center()));
        ASSERT_TRUE(waitUntil([&] { return !settings.isEnabled(); })) << "the switch turned the clicks off";
        EXPECT_EQ(controller.header()->status(), QStringLiteral("Paused"));
        EXPECT_TRUE(controller.menu()->isVisible()) << "flipping the switch keeps the menu open";
        controller.menu()->close();
    }
    trayer.terminate();
    if (!trayer.waitForFinished(3000))
        trayer.kill();
}
