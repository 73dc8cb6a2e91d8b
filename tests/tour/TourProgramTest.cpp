// The tour of the real program on the test desktop, driven with the keyboard as a user would: when it opens
// (first run, a relaunch from the tour, a step left pending), its fixed window, what Escape and Return leave
// behind in the preferences and the autostart folder, and a second start while it is open.
#include "support/DesktopTools.h"
#include "support/ZinnetProcess.h"

#include <QFile>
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
