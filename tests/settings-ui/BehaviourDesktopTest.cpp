// The behaviour section on the test desktop with a real window manager (openbox, for these tests only): the
// "Add App" menu offers the helper windows' applications by name, from a desktop file in the temporary data
// folder or by window class, with the window's own icon when no desktop file gives one, and leaves out this
// process, a dialog, a window that skips the taskbar and one whose class is too long to name anything, and
// shows a class that is no UTF-8 as Latin-1; choosing one writes "quietApps"; the chooser lists the
// temporary desktop entries and adds two in order. The section (empty and with two apps), the privacy notes and
// the reset question are kept as light and dark artefacts.
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "platform/DesktopApps.h"
#include "platform/X11DesktopWindows.h"
#include "settings-ui/AddQuietAppMenu.h"
#include "settings-ui/AppChooserDialog.h"
#include "settings-ui/BehaviourSection.h"
#include "settings-ui/PrivacySection.h"
#include "settings-ui/QuietAppRow.h"
#include "settings-ui/ResetRow.h"
#include "settings-ui/SettingsContext.h"
#include "support/TempDefaults.h"
#include "theme/QuietButton.h"
#include "../theme/ScreenshotSupport.h"
#include "TestWindowManager.h"
#include "../theme/ThemeTestSupport.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

void writeEntry(const QString &file, const QByteArray &text)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(folder);
    QFile out(folder + QLatin1Char('/') + file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
}

QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

// The section's model and settings over the desktop's real windows.
class BehaviourDesktopTest : public ThemeFixture
{
protected:
    BehaviourDesktopTest()
    {
        context.desktopApps = &apps;
        context.desktopWindows = &windows;
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    // Only the temporary entries, so the chooser's list is known.
    DesktopApps apps {{QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)}};
    X11DesktopWindows windows {apps};
    SettingsContext context {model};
};

// With openbox and helper windows of chosen identities.
class BehaviourWindowsTest : public BehaviourDesktopTest
{
protected:
    static void SetUpTestSuite()
    {
        writeEntry(QStringLiteral("org.example.Gamma.desktop"),
            "[Desktop Entry]\nType=Application\nName=Gamma\nExec=gamma\nStartupWMClass=GammaClass\n");
        writeEntry(QStringLiteral("org.example.Delta.desktop"), "[Desktop Entry]\nType=Application\nName=Delta\n");
        writeEntry(QStringLiteral("org.example.Epsilon.desktop"),
            "[Desktop Entry]\nType=Application\nName=Epsilon\nNoDisplay=false\n");
        writeEntry(QStringLiteral("helper.desktop"), "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\n");
        writeEntry(QStringLiteral("broken.desktop"), "Type=Application\nName=Broken\n");
        s_windowManager = new TestWindowManager;
        ASSERT_TRUE(s_windowManager->started()) << "openbox did not start";
    }

    static void TearDownTestSuite()
    {
        // Other tests run on a desktop without a window manager.
        delete s_windowManager;
        s_windowManager = nullptr;
    }

    ~BehaviourWindowsTest() override
    {
        for (auto &helper : m_helpers) {
            helper->kill();
            helper->waitForFinished();
        }
    }

    bool showWindow(const QStringList &arguments)
    {
        auto helper = std::make_unique<QProcess>();
        helper->start(BuildTree::path(ZINNET_TEST_WINDOW), arguments);
        const bool shown = helper->waitForStarted() && QTest::qWaitFor([&] { return helper->canReadLine(); }, 10000);
        m_helpers.push_back(std::move(helper));
        return shown;
    }

    // Waits until the window manager lists windows of all these applications.
    bool waitForListed(const QStringList &ids)
    {
        return QTest::qWaitFor(
            [&] {
                QStringList listed;
                for (const DesktopWindows::ListedWindow &window : windows.listedWindows())
                    listed << window.appID.value_or(QString());
                return std::all_of(ids.begin(), ids.end(), [&](const QString &id) { return listed.contains(id); });
            },
            10000);
    }

    static inline TestWindowManager *s_windowManager = nullptr;
    std::vector<std::unique_ptr<QProcess>> m_helpers;
};

} // namespace

TEST_F(BehaviourWindowsTest, OffersOpenApplicationsAndAddsChosenOnes)
{

    ASSERT_TRUE(showWindow({"--class", "gamma", "GammaClass", "--geometry", "100", "600", "200", "150"}));
    ASSERT_TRUE(showWindow({"--class", "kappa", "Kappa", "--icon", "ff0000", "--geometry", "350", "600", "200", "150"}));
    ASSERT_TRUE(showWindow({"--class", "dialogs", "Dialogs", "--dialog", "--geometry", "600", "600", "200", "150"}));
    ASSERT_TRUE(showWindow({"--class", "skipper", "Skipper", "--skip-taskbar", "--geometry", "850", "600", "200", "150"}));
    // A class that is no UTF-8 (read as Latin-1), and one too long to name an application at all.
    ASSERT_TRUE(showWindow({"--class-hex", QString::fromLatin1(QByteArray("bad\0caf\xe9\0", 9).toHex()),
        "--geometry", "100", "800", "200", "150"}));
    const QByteArray overlong = QByteArray("long\0", 5) + QByteArray(4000, 'W') + QByteArray(1, '\0');
    ASSERT_TRUE(
        showWindow({"--class-hex", QString::fromLatin1(overlong.toHex()), "--geometry", "350", "800", "200", "150"}));
    ASSERT_TRUE(waitForListed({QStringLiteral("org.example.Gamma"), QStringLiteral("Kappa"),
        QStringLiteral("Dialogs"), QStringLiteral("Skipper"), QStringLiteral("caf\u00e9")}))
        << "openbox lists the helper windows";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<DesktopWindows::ListedWindow> listed = windows.listedWindows();
            return std::any_of(listed.begin(), listed.end(), [](const auto &w) { return !w.appID; });
        },
        10000))
        << "and the one with the overlong class, which names no application";

    // Shown once the window manager has mapped the helpers: one that has only just started may drop a request.
    Backdrop window;
    window.setWindowTitle(QStringLiteral("Zinnet Settings"));
    auto *section = new BehaviourSection(context);
    window.layout()->addWidget(section);
    window.resize(532, window.sizeHint().height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<DesktopWindows::ListedWindow> listed = windows.listedWindows();
            return std::any_of(listed.begin(), listed.end(),
                [](const auto &w) { return w.pid == QCoreApplication::applicationPid() && w.appID; });
        },
        10000))
        << "this process's own window is listed too";

    AddQuietAppMenu *add = section->addMenu();
    add->showMenu();
    ASSERT_NE(add->menu(), nullptr);
    EXPECT_EQ(actionTexts(*add->menu()),
        (QStringList {QStringLiteral("Open now"), QStringLiteral("caf\u00e9"), QStringLiteral("Gamma"),
            QStringLiteral("Kappa"), QStringLiteral("---"), QStringLiteral("Choose from Applications…")}))
        << "not this process's window, the dialog, the window that skips the taskbar or one that names nothing";
    QAction *kappa = add->menu()->actions().value(3);
    ASSERT_NE(kappa, nullptr);
    const QImage icon = kappa->icon().pixmap(QSize(16, 16), 1.0).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(8, 8), QColor(Qt::red)) << "the window's own icon";
    QAction *gamma = add->menu()->actions().value(2);
    gamma->trigger();
    add->menu()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->quietRows().size() == 1; }, 5000));
    EXPECT_EQ(temp.readRaw(QStringLiteral("quietApps")).toString(),
        QStringLiteral("[{\"bundleID\":\"org.example.Gamma\",\"mute\":\"everything\",\"name\":\"Gamma\"}]"));

    // The chooser: the temporary entries by name, without the hidden and the malformed one.
    section->addMenu()->choose();
    AppChooserDialog *chooser = section->addMenu()->chooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser));
    QStringList names;
    for (int i = 0; i < chooser->list()->count(); ++i)
        names << chooser->list()->item(i)->text();
    EXPECT_EQ(names, (QStringList {QStringLiteral("Delta"), QStringLiteral("Epsilon"), QStringLiteral("Gamma")}));
    chooser->list()->item(1)->setSelected(true);
    chooser->list()->item(0)->setSelected(true);
    chooser->keepQuietButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->quietRows().size() == 3; }, 5000));
    QStringList ids;
    for (const QuietApp &app : settings.quietApps())
        ids << app.bundleID;
    EXPECT_EQ(ids,
        (QStringList {QStringLiteral("org.example.Gamma"), QStringLiteral("org.example.Delta"),
            QStringLiteral("org.example.Epsilon")}));
}

TEST_F(BehaviourDesktopTest, SectionsInBothAppearances)
{
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        Appearance::shared().overrideColorScheme(scheme);
        settings.setQuietApps({});
        const auto shoot = [&](QWidget *content, const QString &name) {
            Backdrop window;
            window.layout()->addWidget(content);
            const int height = window.layout()->hasHeightForWidth() ? window.layout()->totalHeightForWidth(532)
                                                                    : window.sizeHint().height();
            window.resize(532, height);
            saveArtefact(screenshot(window), name.arg(QLatin1String(schemeName(scheme))));
        };
        shoot(new BehaviourSection(context), QStringLiteral("behaviour-empty-%1.png"));
        settings.setQuietApps({{QStringLiteral("org.example.Gamma"), QStringLiteral("Gamma"), QuietApp::Mute::Everything},
            {QStringLiteral("org.example.Gone"), QStringLiteral("Uninstalled Tool"), QuietApp::Mute::Sounds}});
        shoot(new BehaviourSection(context), QStringLiteral("behaviour-two-apps-%1.png"));
        shoot(new PrivacySection, QStringLiteral("privacy-%1.png"));

        Backdrop window;
        auto *reset = new ResetRow(model);
        window.layout()->addWidget(reset);
        window.resize(532, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        reset->button()->click();
        QMessageBox *question = reset->question();
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(question));
        saveArtefact(question->grab().toImage(), QStringLiteral("reset-question-%1.png").arg(QLatin1String(schemeName(scheme))));
        question->button(QMessageBox::Cancel)->click();
    }
}
