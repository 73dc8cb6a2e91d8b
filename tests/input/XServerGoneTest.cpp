// When the X server goes away under a running program: the tap notices, tries once to rebuild, logs
// that clicks can't be heard and tells the application, and the window lookups of the quiet-app rules
// answer "nothing" instead of ending the program. Runs an X server of its own (Xvfb) and kills it.
#include "support/LogCapture.h"
#include "input/EventTap.h"
#include "input/QuietAppWatcher.h"
#include "platform/DesktopApps.h"
#include "platform/X11DesktopWindows.h"
#include "platform/X11PointerSource.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An Xvfb that picks a free display and says which.
class OwnXServer
{
public:
    OwnXServer()
    {
        m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp")});
        if (m_process.waitForStarted() && QTest::qWaitFor([&] { return m_process.canReadLine(); }, 10000))
            m_display = ':' + m_process.readLine().trimmed();
    }
    ~OwnXServer() { kill(); }

    QByteArray display() const { return m_display; }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QByteArray m_display;
};

} // namespace

TEST(XServerGone, TheProgramKeepsRunningAndSaysClicksCannotBeHeard)
{
    OwnXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";

    VirtualScheduler scheduler;
    EventTap tap(scheduler, nullptr, EventTap::x11Sources(server.display()));
    ASSERT_TRUE(tap.start());
    std::optional<Error> lost;
    tap.onTapLost = [&](const Error &error) { lost = error; };

    DesktopApps apps(QStringList {});
    X11DesktopWindows windows(apps, server.display());
    QuietAppWatcher watcher(windows, QCoreApplication::applicationPid());
    watcher.setApps({QuietApp {QStringLiteral("Anything"), QStringLiteral("Anything"), QuietApp::Mute::Everything}});
    EXPECT_EQ(watcher.mute(QPointF(10, 10)), QuietAppWatcher::Mute {});

    LogCapture log;
    server.kill();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            scheduler.runDue();
            return lost.has_value();
        },
        10000));
    EXPECT_FALSE(tap.hasTap());
    EXPECT_TRUE(lost->message.startsWith("Clicks can't be heard in this session: no X11 display is reachable"))
        << qPrintable(lost->message);
    EXPECT_TRUE(log.lines().contains("zinnet[tap] notice: Re-creating the event tap: the tap is no longer valid"));
    EXPECT_TRUE(log.lines().contains("zinnet[tap] error: Could not re-create the event tap after the tap is no longer valid"));
    EXPECT_EQ(log.lines().filter("zinnet[tap] notice: Clicks can't be heard in this session").size(), 1);

    EXPECT_FALSE(X11PointerSource::checkAccess(server.display()));
    EXPECT_EQ(watcher.mute(QPointF(10, 10)), QuietAppWatcher::Mute {});
    EXPECT_EQ(windows.activeWindow(), 0u);
    EXPECT_FALSE(tap.start());
}

TEST(XServerGone, NoDisplayMeansNoInputAccess)
{
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    const Expected<void> access = EventTap::checkAccess();
    if (!saved.isEmpty())
        qputenv("DISPLAY", saved);
    ASSERT_FALSE(access);
    EXPECT_EQ(access.error().message,
              "Clicks can't be heard in this session: no X11 display is reachable (DISPLAY is not set).");
}
