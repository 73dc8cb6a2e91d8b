// The tray menu as the program draws it for a tray that embeds the icon, with the application's look installed
// as the program installs it: the menu, its header row and the Sound submenu drawn in the light and the dark
// look, and following a change of look between openings.
#include "../theme/ThemeTestSupport.h"
#include "app/MenuBarController.h"
#include "app/MenuHeaderView.h"
#include "feedback/CustomSounds.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "support/TempDefaults.h"
#include "theme/ApplicationLook.h"
#include "TrayTestSupport.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWidgetAction>

namespace {

class TrayMenuLookTest : public ThemeFixture
{
protected:
    static void SetUpTestSuite() { ApplicationLook::install(); }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    QTemporaryDir soundsDir;
    CustomSounds sounds {soundsDir.path()};
    FakeMenuActions actions {settings, login, scheduler};
};

void save(const QImage &image, const QString &name)
{
    if (const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS"); !folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name);
}

} // namespace

TEST_F(TrayMenuLookTest, MenuAndSoundsAreDrawnInTheLook)
{
    MenuBarController controller(settings, login, sounds, &actions, scheduler, MenuBarController::Rows::Widgets);
    QMenu &menu = *controller.menu();
    QAction *soundItem = TrayMenuReader::find(&menu, QStringLiteral("Sound"));
    ASSERT_NE(soundItem, nullptr);
    QWidget *header = nullptr;
    for (QAction *action : menu.actions())
        if (auto *row = qobject_cast<QWidgetAction *>(action);
            row && qobject_cast<MenuHeaderView *>(row->defaultWidget()))
            header = row->defaultWidget();
    ASSERT_NE(header, nullptr);

    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark, ColorScheme::Light}) {
        const bool dark = scheme == ColorScheme::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        Appearance::shared().overrideColorScheme(scheme);
        QCoreApplication::processEvents(); // the new palette reaches the menus as a posted event
        menu.popup(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(soundItem);
        QMenu &soundMenu = *soundItem->menu();
        ASSERT_TRUE(soundMenu.isVisible());

        const QImage shot = menu.grab().toImage();
        const QImage list = soundMenu.grab().toImage();
        const QImage row = header->grab().toImage();
        save(shot, dark ? QStringLiteral("tray-menu-dark.png") : QStringLiteral("tray-menu-light.png"));
        save(list, dark ? QStringLiteral("tray-sounds-dark.png") : QStringLiteral("tray-sounds-light.png"));
        for (const QImage *image : {&shot, &list, &row}) {
            if (dark) {
                EXPECT_LT(medianGray(*image), 70);
            } else {
                EXPECT_GT(medianGray(*image), 200);
            }
        }
        menu.close();
        QCoreApplication::processEvents();
    }
}
