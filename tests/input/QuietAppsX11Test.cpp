// The quiet-app rules on the test desktop with a real window manager (the test desktop's openbox, or one started
// for these tests on a bare X server) and helper windows of chosen identities: the front application and the
// one under the pointer, the program's own overlay and settings-like windows, application ids from
// desktop files and the toolkit, and bad windows: no _NET_WM_PID, an overlong or non-UTF-8 WM_CLASS, a
// window that is gone by the time it is looked up.
#include "input/QuietAppWatcher.h"
#include "platform/DesktopApps.h"
#include "platform/X11DesktopWindows.h"
#include "TestWindowManager.h"
#include "XTestDisplay.h"
#include "support/BuildTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Mute = QuietAppWatcher::Mute;

QuietApp rule(const QString &id, QuietApp::Mute mute)
{
    return QuietApp {id, id, mute};
}

QRect geometry(int x, int y)
{
    return QRect(x, y, 300, 200);
}

class QuietAppsX11Test : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A desktop file that names the class "GammaClass" as its own.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/org.example.Gamma.desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Gamma\nExec=gamma\nStartupWMClass=GammaClass\n");
        file.close();

        s_windowManager = new TestWindowManager;
        ASSERT_TRUE(s_windowManager->started()) << "openbox did not start";
    }

    static void TearDownTestSuite()
    {
        // An openbox started for these tests (on a bare X server) stops with them.
        delete s_windowManager;
        s_windowManager = nullptr;
    }

    void TearDown() override
    {
        for (auto &helper : m_helpers) {
            helper->kill();
            helper->waitForFinished();
        }
    }

    // Starts a helper window at `frame` and waits until it is mapped; answers its window id.
    quint64 showWindow(const QRect &frame, const QStringList &identity)
    {
        auto helper = std::make_unique<QProcess>();
        QStringList arguments = identity;
        arguments << QStringLiteral("--geometry") << QString::number(frame.x()) << QString::number(frame.y())
                  << QString::number(frame.width()) << QString::number(frame.height());
        helper->start(BuildTree::path(ZINNET_TEST_WINDOW), arguments);
        if (!helper->waitForStarted() || !QTest::qWaitFor([&] { return helper->canReadLine(); }, 10000)) {
            ADD_FAILURE() << "helper window did not show: " << helper->readAllStandardError().toStdString()
                          << helper->readAllStandardOutput().toStdString() << " state " << helper->state();
            return 0;
        }
        const quint64 id = helper->readLine().trimmed().toULongLong();
        m_helpers.push_back(std::move(helper));
        return id;
    }

    // Waits until the window manager has made `window` the active one.
    bool waitUntilActive(quint64 window)
    {
        return QTest::qWaitFor([&] { return windows.activeWindow() == window; }, 10000);
    }

    // Waits until the stack at a point shows a window with that application.
    bool waitUntilShown(QPointF at, const QString &app)
    {
        return QTest::qWaitFor(
            [&] {
                const auto top = windows.windowAt(at, 0);
                return top && windows.appID(top) == app;
            },
            10000);
    }

    static inline TestWindowManager *s_windowManager = nullptr;
    std::vector<std::unique_ptr<QProcess>> m_helpers;
    DesktopApps apps;
    X11DesktopWindows windows {apps};
    QuietAppWatcher watcher {windows, QCoreApplication::applicationPid()};
    XTestDisplay x;
};

} // namespace

TEST_F(QuietAppsX11Test, MergesTheFrontApplicationWithTheOneUnderThePointer)
{
    const quint64 beta = showWindow(geometry(700, 100), {"--class", "beta", "Beta"});
    const quint64 alpha = showWindow(geometry(100, 100), {"--class", "alpha", "Alpha"});
    ASSERT_TRUE(alpha && beta);
    ASSERT_TRUE(waitUntilActive(alpha)) << "openbox focuses the newest window";
    ASSERT_TRUE(waitUntilShown(QPointF(850, 200), QStringLiteral("Beta")));

    watcher.setApps({rule("Alpha", QuietApp::Mute::Sounds), rule("Beta", QuietApp::Mute::Ripples)});
    EXPECT_EQ(watcher.mute(QPointF(850, 200)), (Mute {true, true})) << "over Beta, Alpha in front";
    EXPECT_EQ(watcher.mute(QPointF(250, 200)), (Mute {true, false})) << "over Alpha itself";
    EXPECT_EQ(watcher.mute(QPointF(1500, 900)), (Mute {true, false})) << "over the bare desktop";
    x.moveTo(850, 200);
    EXPECT_EQ(watcher.mute(), (Mute {true, true})) << "where the pointer is";

    watcher.setApps({rule("Beta", QuietApp::Mute::Everything)});
    EXPECT_EQ(watcher.mute(QPointF(850, 200)), (Mute {true, true}));
    EXPECT_EQ(watcher.mute(QPointF(250, 200)), Mute {});
}

TEST_F(QuietAppsX11Test, LooksThroughOwnOverlaysAndStopsAtOwnWindows)
{
    const quint64 beta = showWindow(geometry(700, 400), {"--class", "beta", "Beta"});
    ASSERT_TRUE(beta);
    const QPointF over(850, 500);
    ASSERT_TRUE(waitUntilShown(over, QStringLiteral("Beta")));
    watcher.setApps({rule("Beta", QuietApp::Mute::Ripples)});

    // A ripple overlay: frameless, on top, click-through.
    QWidget overlay;
    overlay.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint);
    overlay.setGeometry(600, 300, 600, 400);
    overlay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    EXPECT_EQ(watcher.mute(over), (Mute {false, true}));

    // One of the program's regular windows, framed by the window manager: no application counts under it.
    QWidget settings;
    settings.setGeometry(750, 450, 200, 150);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.ownWindowLetsMouseThrough(windows.windowAt(over, 0)) == false; }, 5000));
    // The window manager makes the new window the active one on its own time; until then the other
    // application is still in front and its rule still counts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.mute(over) == Mute {}; }, 5000));
}

TEST_F(QuietAppsX11Test, NamesApplicationsByDesktopFileToolkitIdOrClass)
{
    struct Case {
        QStringList identity;
        QString expected;
    };
    const Case cases[] = {
        {{"--class", "gamma", "GammaClass"}, "org.example.Gamma"},
        {{"--class", "delta", "Delta", "--gtk-app-id", "org.example.Delta"}, "org.example.Delta"},
        {{"--class", "epsilon", "Epsilon"}, "Epsilon"},
        {{"--class-hex", "636166e900436166e900"}, QStringLiteral("Caf\u00e9")}, // Latin-1, not UTF-8
        {{"--class-hex", "6e6f6e6500d0bfd180d0b800"}, QStringLiteral("\u043f\u0440\u0438")}, // UTF-8
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const QRect frame = geometry(100 + 350 * (i % 4), 400 + 250 * (i / 4));
        ++i;
        ASSERT_TRUE(showWindow(frame, c.identity));
        EXPECT_TRUE(waitUntilShown(frame.center(), c.expected));
    }
}

TEST_F(QuietAppsX11Test, WindowsWithoutProcessIdAreJudgedByTheirClass)
{
    const quint64 window = showWindow(geometry(100, 700), {"--class", "nopid", "NoPid", "--no-pid"});
    ASSERT_TRUE(window);
    const QPointF over(250, 800);
    ASSERT_TRUE(waitUntilShown(over, QStringLiteral("NoPid")));
    EXPECT_EQ(windows.ownerPID(windows.windowAt(over, 0)), 0);
    ASSERT_TRUE(waitUntilActive(window));
    watcher.setApps({rule("NoPid", QuietApp::Mute::Ripples)});
    EXPECT_EQ(watcher.mute(over), (Mute {false, true}));
    EXPECT_EQ(watcher.mute(over), (Mute {false, true}));
    EXPECT_EQ(watcher.cachedOwners(), 0) << "nothing cached under a process it does not have";
    EXPECT_EQ(watcher.cachedApps(), 0);
}

TEST_F(QuietAppsX11Test, OverlongClassNamesNoApplication)
{
    const QByteArray longName(2000, 'A');
    const QByteArray hex = QByteArray(longName + '\0' + longName + '\0').toHex();
    const quint64 window = showWindow(geometry(500, 700), {"--class-hex", QString::fromLatin1(hex)});
    ASSERT_TRUE(window);
    const QPointF over(650, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.ownerPID(windows.windowAt(over, 0)).value_or(0) > 0; }, 10000));
    EXPECT_EQ(windows.appID(windows.windowAt(over, 0)), std::nullopt);

    // A rule for the name cut to what is read must not match it.
    const QString cut = QString(X11DesktopWindows::kMaxClassBytes, QLatin1Char('A'));
    watcher.setApps({rule(cut, QuietApp::Mute::Everything), rule(QString::fromLatin1(longName), QuietApp::Mute::Everything)});
    EXPECT_EQ(watcher.mute(over), Mute {});
    EXPECT_EQ(watcher.cachedApps(), 0);
}

TEST_F(QuietAppsX11Test, AWindowThatIsGoneNamesNothing)
{
    const quint64 window = showWindow(geometry(900, 700), {"--class", "brief", "Brief"});
    ASSERT_TRUE(window);
    const QPointF over(1050, 800);
    ASSERT_TRUE(waitUntilShown(over, QStringLiteral("Brief")));
    const auto top = windows.windowAt(over, 0);
    m_helpers.back()->kill();
    m_helpers.back()->waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !x.windowExists(window); }, 10000));

    EXPECT_EQ(windows.ownerPID(top), std::nullopt);
    EXPECT_EQ(windows.appID(top), std::nullopt);
    EXPECT_EQ(windows.ownerPID(window), std::nullopt);
    watcher.setApps({rule("Brief", QuietApp::Mute::Everything)});
    EXPECT_EQ(watcher.mute(over), Mute {});
}
