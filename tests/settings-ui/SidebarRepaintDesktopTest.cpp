// The settings window's sidebar on the test desktop, in the light and the dark appearance: after the window
// loses and regains activation and one child repaints on its own (the status line, the master switch), what
// the X server shows for the window equals a full render of it, so no child leaves a patch of another tone of
// the sidebar's material behind it. The window is built in this process over a temporary settings file, with
// every animation in virtual time so that nothing moves between the two pictures.
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SettingsView.h"
#include "settings-ui/StagePane.h"
#include "settings-ui/StatusLine.h"
#include "support/TempDefaults.h"
#include "theme/SwitchToggle.h"
#include "theme/Theme.h"
#include "../theme/ScreenshotSupport.h"
#include "../theme/ThemeTestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What the X server shows for `window` now, without asking it to repaint first.
QImage shownNow(QWidget &window)
{
    QCoreApplication::processEvents();
    QGuiApplication::sync();
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels of `shown` that differ from `rendered`, as a count; the first is described in `first`.
int differingPixels(const QImage &shown, const QImage &rendered, QString *first)
{
    int count = 0;
    for (int y = 0; y < std::min(shown.height(), rendered.height()); ++y)
        for (int x = 0; x < std::min(shown.width(), rendered.width()); ++x)
            if (shown.pixel(x, y) != rendered.pixel(x, y)) {
                if (count++ == 0)
                    *first = QStringLiteral("(%1, %2): shown %3, rendered %4")
                                 .arg(x)
                                 .arg(y)
                                 .arg(QColor(shown.pixel(x, y)).name(), QColor(rendered.pixel(x, y)).name());
            }
    return count;
}

class SidebarRepaint : public ThemeFixture
{
protected:
    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    SettingsContext context {model};
};

} // namespace

TEST_F(SidebarRepaint, APartialRepaintGivesTheSamePixelsAsAFullRender)
{
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        Appearance::shared().overrideColorScheme(scheme);
        settings.setEnabled(true);
        SettingsView view(context);
        view.resize(view.sizeHint());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &view; }, 2000));

        // Another window takes the activation, then the master switch turns the clicks off: the switch, the
        // status line and the icon repaint on their own.
        QWidget other;
        other.setGeometry(view.geometry().translated(0, view.height() + 40).adjusted(0, 0, 0, -300));
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 2000));
        QTest::qWait(100);
        settings.setEnabled(false);
        view.sidebar()->statusLine()->update();
        view.sidebar()->masterSwitch()->update();
        QTest::qWait(200);

        QImage shown = shownNow(view);
        QString first;
        const int differing = differingPixels(shown, view.grab().toImage().convertToFormat(QImage::Format_RGB32), &first);
        saveArtefact(shown, QStringLiteral("sidebar-partial-repaint-%1.png").arg(QLatin1String(schemeName(scheme))));
        EXPECT_EQ(differing, 0) << "the screen after partial repaints differs from a full render, first at "
                                << first.toStdString();

        // And back: the window active again, one child repainted.
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &view; }, 2000));
        QTest::qWait(100);
        view.sidebar()->statusLine()->update();
        QTest::qWait(200);
        shown = shownNow(view);
        EXPECT_EQ(differingPixels(shown, view.grab().toImage().convertToFormat(QImage::Format_RGB32), &first), 0)
            << "active again, first at " << first.toStdString();
    }
}
