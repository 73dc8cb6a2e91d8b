// The program as its users meet it, started under the test desktop: one running copy (with or without a
// session bus), the settings window (its title, fixed size, place and shortcuts).
#include "support/DesktopTools.h"
#include "support/ZinnetProcess.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kSettingsTitle = QStringLiteral("Zinnet Settings");

} // namespace

TEST(Program, SecondCopyHandsOffAndTheSettingsWindowOpensOnce)
{
    ZinnetProcess zinnet;
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    EXPECT_TRUE(DesktopTools::windowsNamed(kSettingsTitle).isEmpty()) << "no window at start";

    EXPECT_EQ(zinnet.runSecondCopy(), 0);
    QList<quint64> windows = DesktopTools::waitForWindows(kSettingsTitle, 1);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(zinnet.runSecondCopy(), 0);
    QThread::msleep(300);
    windows = DesktopTools::windowsNamed(kSettingsTitle);
    ASSERT_EQ(windows.size(), 1) << "asking twice shows the same window";

    const QRect frame = DesktopTools::geometry(windows[0]);
    EXPECT_EQ(frame.size(), QSize(720, 500));
    const QString hints = DesktopTools::property(windows[0], QStringLiteral("WM_NORMAL_HINTS"));
    EXPECT_TRUE(hints.contains(QStringLiteral("minimum size: 720 by 500"))) << hints.toStdString();
    EXPECT_TRUE(hints.contains(QStringLiteral("maximum size: 720 by 500"))) << hints.toStdString();
    EXPECT_EQ(zinnet.stop(), 0);
}

// A copy that holds the program's session name but does not answer (here a stand-in without the program's
// object) still counts as running: no second copy starts beside it. Once the name is free, a copy runs.
TEST(Program, ACopyThatDoesNotAnswerStillKeepsASecondOneFromStarting)
{
    QDBusConnection standIn = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in"));
    ASSERT_TRUE(standIn.isConnected());
    ASSERT_TRUE(standIn.registerService(QStringLiteral("app.zinnet.Zinnet")));

    ZinnetProcess zinnet;
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("does not answer; not starting a second one")));
    EXPECT_TRUE(zinnet.waitForExit(5000));
    EXPECT_EQ(zinnet.process().exitCode(), 0);
    EXPECT_EQ(zinnet.countLog(QStringLiteral("Zinnet started")), 0);

    standIn.unregisterService(QStringLiteral("app.zinnet.Zinnet"));
    QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
    ZinnetProcess second;
    ASSERT_TRUE(second.start());
    EXPECT_TRUE(second.waitForLog(QStringLiteral("Zinnet started")));
    EXPECT_EQ(second.stop(), 0);
}

// Without a session bus two copies started at the same moment both used to find no socket and both run;
// the lock lets exactly one run, and the other hands off and ends.
TEST(Program, WithoutASessionBusExactlyOneCopyRuns)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ZinnetProcess first;
    ZinnetProcess second(first.home());
    for (ZinnetProcess *copy : {&first, &second}) {
        copy->environment().remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        copy->environment().insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    }
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    // One of them ends on its own, having handed off; the other says it started.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return first.process().state() == QProcess::NotRunning || second.process().state() == QProcess::NotRunning;
        },
        15000));
    ZinnetProcess &ended = first.process().state() == QProcess::NotRunning ? first : second;
    ZinnetProcess &running = &ended == &first ? second : first;
    EXPECT_TRUE(running.waitForLog(QStringLiteral("Zinnet started")));
    QThread::msleep(500);
    EXPECT_EQ(running.process().state(), QProcess::Running) << "the copy that runs keeps running";
    EXPECT_EQ(ended.process().exitCode(), 0);
    EXPECT_EQ(ended.countLog(QStringLiteral("Zinnet started")), 0);

    // Once it has ended, a new copy runs.
    EXPECT_EQ(running.stop(), 0);
    ZinnetProcess third(first.home());
    third.environment().remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    third.environment().insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    ASSERT_TRUE(third.start());
    EXPECT_TRUE(third.waitForLog(QStringLiteral("Zinnet started")));
    EXPECT_EQ(third.stop(), 0);
}

TEST(Program, SettingsWindowShortcutsAndSavedPlace)
{
    ZinnetProcess zinnet;
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    EXPECT_EQ(zinnet.runSecondCopy(), 0);
    QList<quint64> windows = DesktopTools::waitForWindows(kSettingsTitle, 1);
    ASSERT_EQ(windows.size(), 1);

    DesktopTools::run(QStringLiteral("xdotool"),
        {QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::number(windows[0]), QStringLiteral("140"),
            QStringLiteral("90")});
    QThread::msleep(200);
    // Where the window is now: at 140,90, or, under a window manager, inside its frame placed there.
    const QRect placed = DesktopTools::geometry(windows[0]);
    EXPECT_LT((placed.topLeft() - QPoint(140, 90)).manhattanLength(), 40) << placed.x() << "," << placed.y();
    DesktopTools::key(windows[0], QStringLiteral("ctrl+comma"));
    QThread::msleep(200);
    EXPECT_EQ(DesktopTools::windowsNamed(kSettingsTitle).size(), 1) << "Ctrl+, brings the same window forward";

    DesktopTools::key(windows[0], QStringLiteral("ctrl+w"));
    EXPECT_TRUE(DesktopTools::waitForWindows(kSettingsTitle, 0).isEmpty()) << "Ctrl+W closes it";

    EXPECT_EQ(zinnet.runSecondCopy(), 0);
    windows = DesktopTools::waitForWindows(kSettingsTitle, 1);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(DesktopTools::geometry(windows[0]), QRect(placed.topLeft(), QSize(720, 500)))
        << "a fresh window at the saved place";
    EXPECT_EQ(zinnet.stop(), 0);
}
