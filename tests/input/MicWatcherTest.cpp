// The microphone watcher against the test desktop's sound server, whose default source "zinnet_mic"
// stands in for a microphone: another program recording it is use, its end is idle again, each logged
// once; recordings of a monitor and the program's own recordings never count; without a server the
// watcher says idle, and it connects again on its retry timer.
// Not covered: corked and level-meter (peak-detect) streams, which pactl and parecord cannot make.
#include "input/MicWatcher.h"

#include "base/Scheduler.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/SoundCapture.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kInUse = QStringLiteral("zinnet[mic] info: Microphone in use: sounds go quiet");
const QString kIdle = QStringLiteral("zinnet[mic] info: Microphone idle again");

// parecord as another program would record: from the default source, or from `device`.
std::unique_ptr<QProcess> record(const QString &device = {})
{
    auto process = std::make_unique<QProcess>();
    QStringList args{QStringLiteral("--raw")};
    if (!device.isEmpty())
        args << QStringLiteral("--device=") + device;
    args << QStringLiteral("/dev/null");
    process->start(QStringLiteral("parecord"), args);
    EXPECT_TRUE(process->waitForStarted(5000));
    return process;
}

void stop(std::unique_ptr<QProcess> &process)
{
    process->terminate();
    process->waitForFinished(5000);
    process.reset();
}

} // namespace

TEST(MicWatcher, AnotherProgramRecordingTheMicrophoneIsUseUntilItStops)
{
    LogCapture log;
    const SystemClock clock;
    QtScheduler scheduler(clock);
    MicWatcher watcher(scheduler);
    QSignalSpy changed(&watcher, &MicWatcher::inUseChanged);
    watcher.start();
    watcher.start(); // only the first call counts
    EXPECT_FALSE(watcher.isInUse());

    // Recordings that are no call: this program's own, and another program's of an output's monitor.
    SoundCapture own(QStringLiteral("zinnet_mic"));
    ASSERT_TRUE(own.waitForFrames(480, 2.0)) << qPrintable(own.error());
    std::unique_ptr<QProcess> monitor = record(QStringLiteral("zinnet_null.monitor"));

    std::unique_ptr<QProcess> call = record();
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_TRUE(watcher.isInUse());
    EXPECT_EQ(changed.takeFirst().at(0).toBool(), true);

    // With the call over, the other two recordings still run and must not keep it in use.
    stop(call);
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_FALSE(watcher.isInUse());
    EXPECT_EQ(changed.takeFirst().at(0).toBool(), false);
    stop(monitor);

    EXPECT_EQ(log.count(kInUse), 1);
    EXPECT_EQ(log.count(kIdle), 1);
    EXPECT_TRUE(changed.isEmpty());
}

TEST(MicWatcher, WithoutAServerItIsIdleAndConnectsAgainLater)
{
    LogCapture log;
    VirtualScheduler scheduler;
    MicWatcher watcher(scheduler);
    QSignalSpy changed(&watcher, &MicWatcher::inUseChanged);
    {
        const ScopedEnv env("PULSE_SERVER", "unix:/nonexistent/zinnet/native");
        watcher.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return scheduler.pendingCount() == 1; }, 2000)) << "no retry planned";
    }
    EXPECT_FALSE(watcher.isInUse());
    EXPECT_EQ(log.count(QStringLiteral("zinnet[mic] notice: Cannot follow the microphone: Connection refused")), 1)
        << qPrintable(log.lines().join(QLatin1Char('\n')));

    std::unique_ptr<QProcess> call = record();
    scheduler.advance(MicrophoneActivity::kFirstRetryDelay);
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_TRUE(watcher.isInUse());
    stop(call);
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_FALSE(watcher.isInUse());
}
