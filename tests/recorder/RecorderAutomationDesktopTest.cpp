// The recording look's automation over real processes and, under openbox, real X11 windows: a program
// named like a known recorder (a copy of sleep) turns the look on within 3 s of starting and off within 3 s
// of ending; Zinnet's own recording and an outside recorder must both stop before the look comes back; a
// front-only recorder counts only while its window is the active one; turning the setting off puts the look
// back and leaves no timer. Real time on the program's own scheduler, as the periodic look is what is tested.
#include "recorder/RecorderAutomation.h"
#include "support/BuildTree.h"

#include "../input/TestWindowManager.h"
#include "base/Scheduler.h"
#include "model/Preset.h"
#include "model/Settings.h"
#include "platform/DesktopApps.h"
#include "platform/X11DesktopWindows.h"
#include "support/TempDefaults.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWithin = 3000; // ms: the periodic look is every 2 s

class RecorderAutomationDesktopTest : public ::testing::Test
{
protected:
    RecorderAutomationDesktopTest()
    {
        settings.setRippleDiameter(90);
        userLook = PresetLook::capture(settings);
    }

    ~RecorderAutomationDesktopTest() override
    {
        for (auto &process : m_processes) {
            process->kill();
            process->waitForFinished();
        }
    }

    // Starts a copy of sleep under the name `name`, so that /proc shows that name.
    QProcess *startProgram(const QString &name)
    {
        const QString program = m_bin.filePath(name);
        if (!QFile::exists(program)) {
            EXPECT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        }
        auto process = std::make_unique<QProcess>();
        process->start(program, {QStringLiteral("60")});
        EXPECT_TRUE(process->waitForStarted());
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

    static void stop(QProcess *process)
    {
        process->kill();
        process->waitForFinished();
    }

    bool switched() { return temp.defaults().hasValue(QStringLiteral("recordingRestore")); }
    bool recordingLook() { return settings.activePreset() == Preset::Recording; }

    // Waits up to `ms` for the look to be switched (or back); says how long it took in the failure message.
    ::testing::AssertionResult becomes(bool on, int ms = kWithin)
    {
        QElapsedTimer timer;
        timer.start();
        if (QTest::qWaitFor([&] { return switched() == on && recordingLook() == on; }, ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "the look did not switch " << (on ? "on" : "off") << " within " << ms << " ms";
    }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    SystemClock clock;
    QtScheduler scheduler {clock};
    RecorderAutomation automation {scheduler};
    PresetLook userLook;
    QTemporaryDir m_bin;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

TEST_F(RecorderAutomationDesktopTest, AKnownRecorderRunningSwitchesTheLook)
{
    settings.setRecordingPresetAuto(true);
    automation.start();
    EXPECT_FALSE(switched());

    QProcess *obs = startProgram(QStringLiteral("obs"));
    EXPECT_TRUE(becomes(true));
    stop(obs);
    EXPECT_TRUE(becomes(false));
    EXPECT_EQ(PresetLook::capture(settings), userLook);

    QProcess *peek = startProgram(QStringLiteral("peek"));
    EXPECT_TRUE(becomes(true));
    stop(peek);
    EXPECT_TRUE(becomes(false));

    // SimpleScreenRecorder's name is longer than the kernel keeps.
    QProcess *ssr = startProgram(QStringLiteral("simplescreenrecorder"));
    EXPECT_TRUE(becomes(true));
    stop(ssr);
    EXPECT_TRUE(becomes(false));
}

TEST_F(RecorderAutomationDesktopTest, BothRecordersMustStopInEitherOrder)
{
    settings.setRecordingPresetAuto(true);
    automation.start();

    // Zinnet stops first, then OBS.
    QProcess *obs = startProgram(QStringLiteral("obs"));
    automation.setZinnetRecording(true);
    EXPECT_TRUE(switched());
    automation.setZinnetRecording(false);
    EXPECT_TRUE(switched()) << "OBS still runs";
    stop(obs);
    EXPECT_TRUE(becomes(false));

    // OBS stops first, then Zinnet.
    obs = startProgram(QStringLiteral("obs"));
    EXPECT_TRUE(becomes(true));
    automation.setZinnetRecording(true);
    stop(obs);
    QTest::qWait(kWithin);
    EXPECT_TRUE(switched()) << "Zinnet still records";
    automation.setZinnetRecording(false);
    EXPECT_FALSE(switched());
    EXPECT_EQ(PresetLook::capture(settings), userLook);
}

TEST_F(RecorderAutomationDesktopTest, TurningTheSettingOffPutsTheLookBackAndStopsLooking)
{
    settings.setRecordingPresetAuto(true);
    automation.start();
    startProgram(QStringLiteral("obs"));
    ASSERT_TRUE(becomes(true));

    settings.setRecordingPresetAuto(false);
    EXPECT_TRUE(becomes(false, 1000)) << "on the next turn";
    EXPECT_FALSE(automation.isLooking());
    EXPECT_EQ(PresetLook::capture(settings), userLook);

    settings.setRecordingPresetAuto(true);
    EXPECT_TRUE(becomes(true, 1000)) << "turned on while OBS runs: at once";
}

// A front-only recorder, with a real window manager deciding which window is active.
class RecorderAutomationFrontTest : public RecorderAutomationDesktopTest
{
protected:
    static void SetUpTestSuite()
    {
        s_windowManager = new TestWindowManager;
        ASSERT_TRUE(s_windowManager->started()) << "openbox did not start";
    }

    static void TearDownTestSuite()
    {
        // Other tests run on a desktop without a window manager.
        delete s_windowManager;
        s_windowManager = nullptr;
    }

    // Shows a test window of the class `className`, and waits until it is the active window.
    bool showActiveWindow(const QString &className)
    {
        auto helper = std::make_unique<QProcess>();
        helper->start(BuildTree::path(ZINNET_TEST_WINDOW),
            {QStringLiteral("--class"), className.toLower(), className, QStringLiteral("--geometry"),
                QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("300"), QStringLiteral("200")});
        if (!helper->waitForStarted() || !QTest::qWaitFor([&] { return helper->canReadLine(); }, 10000))
            return false;
        const quint64 id = helper->readLine().trimmed().toULongLong();
        m_processes.push_back(std::move(helper));
        return QTest::qWaitFor([&] { return windows.activeWindow() == id; }, 10000);
    }

    static inline TestWindowManager *s_windowManager = nullptr;
    DesktopApps apps;
    X11DesktopWindows windows {apps};
};

TEST_F(RecorderAutomationFrontTest, AFrontOnlyRecorderCountsWhileItsWindowIsActive)
{
    automation.recorders = {{QStringLiteral("FrontRecorder"), QStringLiteral("Front Recorder"), true, {}}};
    automation.frontAppID = [this]() -> std::optional<QString> {
        const DesktopWindows::WindowId active = windows.activeWindow();
        return active ? windows.appID(active) : std::nullopt;
    };
    settings.setRecordingPresetAuto(true);
    automation.start();

    ASSERT_TRUE(showActiveWindow(QStringLiteral("FrontRecorder")));
    EXPECT_TRUE(becomes(true));
    ASSERT_TRUE(showActiveWindow(QStringLiteral("SomethingElse")));
    EXPECT_TRUE(becomes(false));
}
