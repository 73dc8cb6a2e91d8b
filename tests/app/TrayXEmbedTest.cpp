// The tray in a tray that embeds its icons (XEmbed): trayer on the test desktop holds the icon, which shows the
// glyph where the tray put it (iconScreenFrame); a click on it opens the menu with the header and volume rows
// as widgets, and a real click on the header's switch turns the clicks off. The screenshot of the icon and
// the opened menu is saved as a test artefact. On a dark and on a light tray (the desktop behind trayer) the glyph
// stands out from the tray's background in either appearance of the program. With the application's look
// installed, the menu and an alert are dark in the dark appearance. Runs only on the test desktop.
#include "app/AppModel.h"
#include "app/LaunchAtLogin.h"
#include "app/MenuBarActions.h"
#include "app/MenuBarController.h"
#include "app/MenuHeaderView.h"
#include "app/MenuVolumeView.h"
#include "app/Settings.h"
#include "settings-ui/AlertBox.h"
#include "settings-ui/ApplicationLook.h"
#include "settings-ui/Theme.h"
#include "settings-ui/ThemeStyle.h"
#include "feedback/CustomSounds.h"
#include "platform/Appearance.h"
#include "platform/Scheduler.h"
#include "settings-ui/SwitchToggle.h"
#include "support/DesktopTools.h"
#include "support/TempDefaults.h"
#include "TrayTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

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

// Starts trayer along the top edge; with `background`, the desktop behind it (which its panel shows) is that
// colour.
void startTrayer(QProcess &trayer, const QString &background = {})
{
    const QStringList arguments {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
        QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
        QStringLiteral("28"), QStringLiteral("--SetPartialStrut"), QStringLiteral("false")};
    DesktopTools::run(QStringLiteral("xsetroot"),
        {QStringLiteral("-solid"), background.isEmpty() ? QStringLiteral("#808080") : background});
    trayer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    trayer.start(QStringLiteral("trayer"), arguments);
}

void stopTrayer(QProcess &trayer)
{
    stopTrayer(trayer);
}

double luminance(const QColor &c)
{
    return 0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue();
}

// The largest difference in luminance between any pixel of the icon and the tray's background at its corner.
double contrast(const QImage &icon)
{
    const double background = luminance(icon.pixelColor(0, 0));
    double most = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            most = std::max(most, std::abs(luminance(icon.pixelColor(x, y)) - background));
    return most;
}

} // namespace

// The icon reads on a dark and on a light tray whatever the program's own appearance: the glyph differs from
// the tray's background by more than 120 of 255 in luminance.
TEST(TrayXEmbed, IconReadsOnADarkAndALightTray)
{
    constexpr double kLeastContrast = 120;
    for (const ColorScheme appearance : {ColorScheme::Light, ColorScheme::Dark}) {
        Appearance::shared().overrideColorScheme(appearance);
        for (const char *tint : {"#202020", "#f0f0f0"}) {
            SCOPED_TRACE(std::string(appearance == ColorScheme::Dark ? "dark" : "light") + " look, tray " + tint);
            QProcess trayer;
            startTrayer(trayer, QString::fromLatin1(tint));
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
                const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
                ASSERT_TRUE(waitUntil([&] {
                    const std::optional<QRect> frame = controller.iconScreenFrame();
                    return frame && frame->left() > screenWidth / 2;
                })) << "the icon never showed in the tray";
                const QRect icon = *controller.iconScreenFrame();
                waitUntil([] { return false; }, 300); // the tray draws around the embedded icon
                scheduler.advance(3); // the reads of the tray's colours
                double seen = 0;
                waitUntil([&] { return (seen = contrast(grab(icon))) > kLeastContrast; });
                const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
                if (!folder.isEmpty()) {
                    QDir().mkpath(folder);
                    grab(icon.adjusted(-8, -4, 8, 4))
                        .save(QDir(folder).filePath(QStringLiteral("tray-icon-%1-on-%2.png")
                                                        .arg(appearance == ColorScheme::Dark ? "dark" : "light",
                                                            QString::fromLatin1(tint + 1))));
                }
                EXPECT_GT(seen, kLeastContrast) << "the glyph stands out from the tray";
            }
            stopTrayer(trayer);
            waitUntil([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, 2000);
        }
    }
    Appearance::shared().overrideColorScheme(std::nullopt);
}

TEST(TrayXEmbed, IconShowsInTheTrayAndItsMenuOpensWithWidgetRows)
{
    QProcess trayer;
    startTrayer(trayer);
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
        const QRect icon = *controller.iconScreenFrame();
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
    stopTrayer(trayer);
}

namespace {

// The share of an image's pixels darker than mid-grey.
double darkShare(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += luminance(image.pixelColor(x, y)) < 100;
    return image.isNull() ? 0 : double(dark) / (image.width() * image.height());
}

void saveArtefact(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(QDir(folder).filePath(name)));
}

} // namespace

// With the application's look installed as the program does, the tray menu and an alert are drawn dark in the
// dark appearance and light in the light one; the alert's explanation has a reading width, its title fits,
// a destructive action is red and Cancel is the default of a confirmation.
TEST(TrayXEmbed, TheMenuAndAlertsFollowTheAppearance)
{
    ApplicationLook::install();
    QProcess trayer;
    startTrayer(trayer);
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
        ASSERT_TRUE(waitUntil([&] { return controller.iconScreenFrame().has_value(); }));
        const QRect icon = *controller.iconScreenFrame();
        for (const ColorScheme scheme : {ColorScheme::Dark, ColorScheme::Light}) {
            const bool dark = scheme == ColorScheme::Dark;
            SCOPED_TRACE(dark ? "dark" : "light");
            Appearance::shared().overrideColorScheme(scheme);

            controller.menu()->popup(icon.bottomLeft());
            ASSERT_TRUE(waitUntil([&] { return controller.menu()->isVisible(); }));
            waitUntil([] { return false; }, 300); // let the menu paint
            const QImage menu = grab(controller.menu()->geometry());
            saveArtefact(menu, QStringLiteral("tray-menu-%1.png").arg(dark ? "dark" : "light"));
            if (dark)
                EXPECT_GT(darkShare(menu), 0.7) << "the menu is dark";
            else
                EXPECT_LT(darkShare(menu), 0.3) << "the menu is light";
            controller.menu()->close();

            const QString title = QStringLiteral("Updates aren't available in this build");
            AlertBox alert(title,
                QStringLiteral("Zinnet never updates itself and opens no network connection: newer versions come "
                               "from your package manager or a new build."));
            QPushButton *reset = alert.addDestructiveButton(QStringLiteral("Reset"));
            QPushButton *cancel = alert.addCancelButton(true);
            alert.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&alert));
            waitUntil([] { return false; }, 300);
            const QImage shot = grab(alert.frameGeometry());
            saveArtefact(shot, QStringLiteral("alert-%1.png").arg(dark ? "dark" : "light"));
            if (dark)
                EXPECT_GT(darkShare(shot), 0.6) << "the alert is dark";
            else
                EXPECT_LT(darkShare(shot), 0.3) << "the alert is light";
            EXPECT_EQ(alert.defaultButton(), cancel);
            EXPECT_TRUE(ThemeStyle::isDestructive(reset));
            const QLabel *text = alert.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            ASSERT_NE(text, nullptr);
            EXPECT_GE(text->width(), AlertBox::kTextWidth) << "the explanation wraps at a reading width";
            EXPECT_LE(text->height(), 4 * QFontMetrics(text->font()).lineSpacing()) << "in a few lines";
            EXPECT_GE(alert.width(), QFontMetrics(Theme::font(13, QFont::DemiBold)).horizontalAdvance(title))
                << "wide enough for its title";
            // The destructive title is red on the button.
            const QImage button = reset->grab().toImage();
            int red = 0;
            for (int y = 0; y < button.height(); ++y)
                for (int x = 0; x < button.width(); ++x) {
                    const QColor p = button.pixelColor(x, y);
                    red += p.red() > 180 && p.green() < 120 && p.blue() < 120;
                }
            EXPECT_GT(red, 5) << "\"Reset\" is drawn red";
            alert.close();
        }
    }
    Appearance::shared().overrideColorScheme(std::nullopt);
    stopTrayer(trayer);
}
