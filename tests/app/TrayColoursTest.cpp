// The tray icon on an XEmbed tray that says what reads on it: a window of this process owns the tray selection
// and publishes the tray's foreground colour (_NET_SYSTEM_TRAY_COLORS), as a panel does, without embedding
// anything. The colour is read, and the icon drawn in it reads on a dark and on a light tray in either
// appearance of the program.
#include "../theme/ThemeTestSupport.h"
#include "app/MenuBarController.h"
#include "app/TrayIconArt.h"
#include "feedback/CustomSounds.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "platform/TrayColors.h"
#include "support/TempDefaults.h"
#include "TrayTestSupport.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace {

Display *display()
{
    auto *app = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return app ? app->display() : nullptr;
}

// A tray manager that embeds nothing: it owns the first screen's tray selection for its lifetime and publishes
// `foreground`, when given, as the tray's colours.
class StandInTray
{
public:
    explicit StandInTray(std::optional<QColor> foreground)
        : m_display(display())
    {
        const ::Window root = DefaultRootWindow(m_display);
        m_window = XCreateSimpleWindow(m_display, root, 0, 0, 1, 1, 0, 0, 0);
        if (foreground) {
            // Foreground, error, warning and success, 16 bits a channel; only the first is read.
            long colours[12] = {};
            for (int i = 0; i < 12; i += 3) {
                colours[i] = foreground->red() * 257;
                colours[i + 1] = foreground->green() * 257;
                colours[i + 2] = foreground->blue() * 257;
            }
            XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_SYSTEM_TRAY_COLORS", False), XA_CARDINAL,
                32, PropModeReplace, reinterpret_cast<unsigned char *>(colours), 12);
        }
        const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(m_display));
        XSetSelectionOwner(m_display, XInternAtom(m_display, selection.constData(), False), m_window, CurrentTime);
        XSync(m_display, False);
    }
    ~StandInTray()
    {
        XDestroyWindow(m_display, m_window);
        XSync(m_display, False);
    }

private:
    Display *m_display;
    ::Window m_window;
};

class TrayColoursTest : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        if (!display())
            GTEST_SKIP() << "needs the X server";
    }

    // The tray icon's picture at a tray's usual size once the controller has read the tray's colours.
    QImage trayPicture()
    {
        MenuBarController controller(settings, login, sounds, &actions, scheduler, MenuBarController::Rows::Widgets);
        scheduler.advance(3); // past the reads after the icon shows
        return controller.trayIcon()->icon().pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    QTemporaryDir soundsDir;
    CustomSounds sounds {soundsDir.path()};
    FakeMenuActions actions {settings, login, scheduler};
};

} // namespace

TEST_F(TrayColoursTest, PublishedForegroundIsRead)
{
    EXPECT_EQ(TrayColors::publishedForeground(), std::nullopt) << "no tray";
    {
        StandInTray tray(std::nullopt);
        EXPECT_EQ(TrayColors::publishedForeground(), std::nullopt) << "a tray that publishes nothing";
    }
    StandInTray tray(QColor(0xee, 0xee, 0xec));
    EXPECT_EQ(TrayColors::publishedForeground(), QColor(0xee, 0xee, 0xec));
}

TEST_F(TrayColoursTest, IconReadsOnADarkAndALightTrayInEitherAppearance)
{
    // The program's appearance says nothing about the panel's: a light desktop with a dark panel is common.
    struct Case
    {
        ColorScheme appearance;
        QColor trayBackground;
        QColor published;
    };
    for (const Case &c : {Case {ColorScheme::Light, TrayContrast::kDarkTray, QColor(0xee, 0xee, 0xec)},
             Case {ColorScheme::Dark, TrayContrast::kDarkTray, QColor(0xee, 0xee, 0xec)},
             Case {ColorScheme::Light, TrayContrast::kLightTray, QColor(0x2e, 0x34, 0x36)},
             Case {ColorScheme::Dark, TrayContrast::kLightTray, QColor(0x2e, 0x34, 0x36)}}) {
        SCOPED_TRACE(QStringLiteral("appearance %1, tray %2")
                         .arg(c.appearance == ColorScheme::Dark ? "dark" : "light", c.trayBackground.name())
                         .toStdString());
        Appearance::shared().overrideColorScheme(c.appearance);
        StandInTray tray(c.published);
        const QImage picture = trayPicture();
        EXPECT_GT(TrayContrast::shareReading(picture, c.trayBackground, 4.5), 0.9);
    }
}
