// The tour of the real program on the test desktop, driven with the keyboard as a user would: when it opens
// (first run, a relaunch from the tour, a step left pending), its fixed window, what Escape and Return leave
// behind in the preferences and the autostart folder, a second start while it is open, and the input-access
// page of a session without X11.
#include "support/DesktopTools.h"
#include "support/ZinnetProcess.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kTourTitle = QStringLiteral("Welcome to Zinnet");

QString autostartFile(const ZinnetProcess &zinnet)
{
    return zinnet.home() + QStringLiteral("/.config/autostart/app.zinnet.Zinnet.desktop");
}

// Waits for the tour's window and returns it (0 when it did not come).
quint64 waitForTour(ZinnetProcess &zinnet)
{
    EXPECT_TRUE(zinnet.waitForLog(QStringLiteral("Tour opened")));
    const QList<quint64> windows = DesktopTools::waitForWindows(kTourTitle, 1);
    return windows.size() == 1 ? windows[0] : 0;
}

// Presses a key in the tour window; pages change under it, so each press waits for the last to land.
void press(quint64 window, const QString &key)
{
    DesktopTools::key(window, key);
    QThread::msleep(400);
}

// How many pointer panels the program made (each blinks the icon once), after reading its log for `ms`.
int pointerCount(ZinnetProcess &zinnet, int ms)
{
    zinnet.waitForLog(QStringLiteral("a line that never comes"), ms);
    return zinnet.countLog(QStringLiteral("Pointing at the tray icon"));
}

} // namespace

TEST(TourProgram, FirstRunOpensTheFixedTourAndEscapeClosesItForGood)
{
    ZinnetProcess zinnet;
    zinnet.startWithTour();
    ASSERT_TRUE(zinnet.start());
    const quint64 window = waitForTour(zinnet);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(zinnet.logLines().filter(QStringLiteral("Tour opened at welcome")).size() == 1);
    EXPECT_EQ(DesktopTools::geometry(window).size(), QSize(560, 440));
    const QString hints = DesktopTools::property(window, QStringLiteral("WM_NORMAL_HINTS"));
    EXPECT_TRUE(hints.contains(QStringLiteral("minimum size: 560 by 440"))) << hints.toStdString();
    EXPECT_TRUE(hints.contains(QStringLiteral("maximum size: 560 by 440"))) << hints.toStdString();

    press(window, QStringLiteral("Escape"));
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Tour closed")));
    EXPECT_TRUE(DesktopTools::waitForWindows(kTourTitle, 0).isEmpty());
    EXPECT_EQ(zinnet.storedSetting(QStringLiteral("onboardingVersion")).toInt(), 1);
    EXPECT_FALSE(zinnet.storedSetting(QStringLiteral("onboardingPending")).isValid());
    EXPECT_FALSE(QFile::exists(autostartFile(zinnet))) << "skipping chooses nothing";
    EXPECT_EQ(zinnet.stop(), 0);

    // The next start of the same home shows no tour.
    ZinnetProcess again(zinnet.home());
    again.startWithTour();
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(again.waitForLog(QStringLiteral("Zinnet started")));
    QThread::msleep(300);
    EXPECT_EQ(again.countLog(QStringLiteral("Tour opened")), 0);
    EXPECT_TRUE(DesktopTools::windowsNamed(kTourTitle).isEmpty());
    EXPECT_EQ(again.stop(), 0);
}

TEST(TourProgram, ReturnThroughEveryPageTurnsOnLaunchAtLogin)
{
    ZinnetProcess zinnet;
    zinnet.startWithTour();
    ASSERT_TRUE(zinnet.start());
    const quint64 window = waitForTour(zinnet);
    ASSERT_NE(window, 0u);
    press(window, QStringLiteral("Return"));
    press(window, QStringLiteral("Return"));
    EXPECT_EQ(zinnet.countLog(QStringLiteral("Tour closed")), 0) << "two pages to go after the welcome";
    press(window, QStringLiteral("Return"));
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Tour closed")));
    EXPECT_TRUE(QFile::exists(autostartFile(zinnet)));
    EXPECT_EQ(zinnet.storedSetting(QStringLiteral("onboardingVersion")).toInt(), 1);
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST(TourProgram, ARelaunchFromTheTourResumesAtTryIt)
{
    ZinnetProcess zinnet;
    zinnet.writeSettings({{QStringLiteral("onboardingVersion"), 1}});
    zinnet.startWithTour();
    ASSERT_TRUE(zinnet.start({QStringLiteral("-onboardingResume"), QStringLiteral("tryIt")}));
    const quint64 window = waitForTour(zinnet);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(zinnet.countLog(QStringLiteral("Tour opened at tryIt")), 1);
    press(window, QStringLiteral("Return"));
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Tour closed"))) << "one page: Return is Done";
    EXPECT_FALSE(QFile::exists(autostartFile(zinnet))) << "a tour without a finish page leaves autostart alone";
    EXPECT_FALSE(zinnet.storedSetting(QStringLiteral("onboardingResume")).isValid()) << "never stored";
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST(TourProgram, APendingStepResumesTheUnfinishedTour)
{
    ZinnetProcess zinnet;
    zinnet.writeSettings({{QStringLiteral("onboardingPending"), QStringLiteral("tryIt")}});
    zinnet.startWithTour();
    ASSERT_TRUE(zinnet.start());
    const quint64 window = waitForTour(zinnet);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(zinnet.countLog(QStringLiteral("Tour opened at tryIt")), 1);
    press(window, QStringLiteral("Return"));
    EXPECT_EQ(zinnet.countLog(QStringLiteral("Tour closed")), 0) << "the finish page follows";
    press(window, QStringLiteral("Return"));
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Tour closed")));
    EXPECT_FALSE(zinnet.storedSetting(QStringLiteral("onboardingPending")).isValid());
    EXPECT_EQ(zinnet.storedSetting(QStringLiteral("onboardingVersion")).toInt(), 1);
    EXPECT_TRUE(QFile::exists(autostartFile(zinnet)));
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST(TourProgram, ASecondStartBringsTheTourForward)
{
    ZinnetProcess zinnet;
    zinnet.startWithTour();
    ASSERT_TRUE(zinnet.start());
    const quint64 window = waitForTour(zinnet);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(zinnet.runSecondCopy(), 0);
    QThread::msleep(500);
    EXPECT_TRUE(DesktopTools::windowsNamed(QStringLiteral("Zinnet Settings")).isEmpty());
    EXPECT_EQ(DesktopTools::windowsNamed(kTourTitle).size(), 1);
    EXPECT_EQ(zinnet.stop(), 0);
}

// With an embedding tray (trayer along the top), the finish page points at Zinnet's icon with a panel that
// blinks the icon once; the panel goes when the tour window loses the focus and a new one (with a new blink)
// comes when it gets it back.
TEST(TourProgram, TheFinishPagePointsAtTheTrayIconWhileTheTourIsActive)
{
    QProcess trayer;
    trayer.start(QStringLiteral("trayer"),
        {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("28"),
            QStringLiteral("--SetPartialStrut"), QStringLiteral("false")});
    ASSERT_TRUE(trayer.waitForStarted());
    QThread::msleep(500);

    ZinnetProcess zinnet;
    zinnet.writeSettings({{QStringLiteral("onboardingPending"), QStringLiteral("tryIt")}});
    zinnet.startWithTour();
    ASSERT_TRUE(zinnet.start());
    const quint64 window = waitForTour(zinnet);
    ASSERT_NE(window, 0u);
    QThread::msleep(1000); // the tray takes the icon in
    press(window, QStringLiteral("Return")); // tryIt -> finish

    const QString panelTitle = QStringLiteral("Zinnet lives here");
    QList<quint64> panels = DesktopTools::waitForWindows(panelTitle, 1);
    ASSERT_EQ(panels.size(), 1) << "no pointer on the finish page";
    EXPECT_EQ(pointerCount(zinnet, 100), 1);
    const QRect panel = DesktopTools::geometry(panels[0]);
    EXPECT_EQ(panel.size(), QSize(200, 76));
    EXPECT_GE(panel.top(), 20) << "hangs under the tray along the top";
    EXPECT_LE(panel.top(), 40);
    EXPECT_GT(panel.left(), 960) << "under the icon at the right";
    EXPECT_LE(panel.right(), 1920 - 4);
    EXPECT_EQ(pointerCount(zinnet, 800), 1) << "the second look moves it, it does not blink again";

    // Another window takes the focus: the pointer goes.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another window"));
    other.setGeometry(100, 600, 200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    DesktopTools::run(QStringLiteral("xdotool"),
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(other.winId())});
    EXPECT_TRUE(DesktopTools::waitForWindows(panelTitle, 0).isEmpty()) << "the pointer stays without the focus";

    // The tour gets it back: a new pointer, a new blink.
    DesktopTools::run(
        QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    EXPECT_EQ(DesktopTools::waitForWindows(panelTitle, 1).size(), 1);
    EXPECT_EQ(pointerCount(zinnet, 300), 2);
    EXPECT_EQ(zinnet.stop(), 0);
    trayer.terminate();
    if (!trayer.waitForFinished(3000))
        trayer.kill();
}

// Quitting closes every window; that is not the user closing the tour, so it opens again next time.
TEST(TourProgram, QuittingDuringTheTourLeavesItForTheNextStart)
{
    ZinnetProcess zinnet;
    zinnet.startWithTour();
    ASSERT_TRUE(zinnet.start());
    ASSERT_NE(waitForTour(zinnet), 0u);
    EXPECT_EQ(zinnet.stop(), 0);
    EXPECT_EQ(zinnet.countLog(QStringLiteral("Tour closed")), 0);
    EXPECT_FALSE(zinnet.storedSetting(QStringLiteral("onboardingVersion")).isValid());

    ZinnetProcess again(zinnet.home());
    again.startWithTour();
    ASSERT_TRUE(again.start());
    EXPECT_TRUE(again.waitForLog(QStringLiteral("Tour opened at welcome")));
    EXPECT_EQ(again.stop(), 0);
}

// A session where clicks can't be heard (no X display: the program runs on Qt's offscreen platform): a user
// who has seen the tour gets its input-access page soon after the start, and a first run gets the one tour
// that starts at the welcome page, not a second one.
TEST(TourProgram, WithoutXTheInputAccessPageOpensAfterTheStart)
{
    const auto withoutX = [](ZinnetProcess &zinnet) {
        zinnet.environment().remove(QStringLiteral("DISPLAY"));
        zinnet.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    };
    ZinnetProcess seen;
    withoutX(seen);
    ASSERT_TRUE(seen.start());
    ASSERT_TRUE(seen.waitForLog(QStringLiteral("Tour opened"))) << seen.logLines().join('\n').toStdString();
    EXPECT_EQ(seen.countLog(QStringLiteral("Tour opened at permission")), 1);
    EXPECT_EQ(seen.countLog(QStringLiteral("Waiting for input access")), 1);
    EXPECT_EQ(seen.stop(), 0);

    ZinnetProcess first;
    withoutX(first);
    first.startWithTour();
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForLog(QStringLiteral("Tour opened at welcome")));
    first.waitForLog(QStringLiteral("a line that never comes"), 2500); // past the 1.5 s of the check
    EXPECT_EQ(first.countLog(QStringLiteral("Tour opened")), 1);
    EXPECT_EQ(first.stop(), 0);
}
