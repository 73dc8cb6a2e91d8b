// The program under bad conditions, from outside: a settings file full of garbage, no resources, no
// sound server, no display, and the X server going away. It says what is wrong, keeps running what it
// can, never crashes, and never rewrites what the user stored.
#include "support/DesktopTools.h"
#include "support/ZinnetProcess.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An unreadable or missing file yields an empty array, which then fails to match the expected
// bytes instead of throwing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Robustness, GarbageSettingsStartAndStayAsTheyWere)
{
    ZinnetProcess zinnet;
    // The settings folder does not exist until the program writes it, so it is made before the
    // file is written.
    QDir().mkpath(QFileInfo(zinnet.settingsFile()).absolutePath());
    // Keys with values of the wrong type and broken syntax, plus non-text bytes, that a start must
    // not rewrite.
    const QByteArray garbage = "[General]\nenabled=@Variant(\\0\\0\\0\\x7f)\nvolume=loud\nprofile=@Rect(1 2 3 4)\n"
                               "quietApps=[{\"bundleID\": 5\nscrollEvery=three\nclickShortcuts.bindings={nope\n"
                               "toggleShortcut=F13\n\xff\xfe=\x01\nrecordingRestore=@Variant(\\0\\0\\0\\x8)\n";
    QFile file(zinnet.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();

    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    // A click at 300,300 runs the click path with these settings loaded.
    QProcess::execute(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300"), QStringLiteral("click"),
            QStringLiteral("1")});
    QTest::qWait(300);
    EXPECT_EQ(zinnet.stop(), 0);
    // The file is compared byte for byte after the program has stopped and had its chance to save.
    EXPECT_EQ(readFile(zinnet.settingsFile()), garbage) << "nothing the user stored is rewritten by a start";
}

TEST(Robustness, MissingResourcesStillRun)
{
    // The program alone, without its share/zinnet folder beside it.
    QTemporaryDir bare;
    // The binary is copied into a bare tree so nothing that the program looks for beside itself is
    // found.
    const QString program = bare.filePath(QStringLiteral("bin/zinnet"));
    QDir().mkpath(bare.filePath(QStringLiteral("bin")));
    ASSERT_TRUE(QFile::copy(BuildTree::path(ZINNET_PROGRAM), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);

    ZinnetProcess zinnet;
    zinnet.setProgram(program);
    ASSERT_TRUE(zinnet.start());
    // Waits for the click listener rather than the general start message.
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Listening for mouse clicks")));
    EXPECT_EQ(zinnet.runSecondCopy(), 0);
    EXPECT_EQ(DesktopTools::waitForWindows(QStringLiteral("Zinnet Settings"), 1).size(), 1);
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST(Robustness, NoSoundServerKeepsTheRestRunning)
{
    ZinnetProcess zinnet;
    // Points the sound client at a socket path that does not exist, so connecting to the sound
    // server fails.
    zinnet.environment().insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/zinnet/native"));
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    // The click makes the program start its audio engine, which then reports the failure.
    QProcess::execute(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("320"), QStringLiteral("300"), QStringLiteral("click"),
            QStringLiteral("1")});
    EXPECT_TRUE(zinnet.waitForLog(QStringLiteral("Audio engine failed to start"), 5000));
    // A second copy exiting with 0 shows the running one still takes the hand-off.
    EXPECT_EQ(zinnet.runSecondCopy(), 0) << "the program still answers";
    EXPECT_EQ(DesktopTools::waitForWindows(QStringLiteral("Zinnet Settings"), 1).size(), 1);
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST(Robustness, NoDisplaySaysSoAndEndsCleanly)
{
    // No display at all, and one that can't be reached (its X server is gone).
    for (const char *display : {"", ":987"}) {
        SCOPED_TRACE(display);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        // An empty entry leaves DISPLAY removed; ":987" names a display with no server.
        if (*display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        // Wayland and any forced platform are removed so Qt can only try X.
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.start(BuildTree::path(ZINNET_PROGRAM), {});
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 1 means the program reported the missing display rather than
        // crashing.
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(process.readAllStandardError().contains("clicks can't be heard"));
    }
}

TEST(Robustness, XServerGoingAwayEndsWithoutACrashOrLostSettings)
{
    QProcess xvfb;
    // -displayfd 1 makes Xvfb choose a free display and print its number on standard output.
    xvfb.start(QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("800x600x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return xvfb.canReadLine(); }, 10000));
    // The printed number gets a colon in front, so "99" becomes ":99".
    const QString display = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine().trimmed());

    ZinnetProcess zinnet;
    zinnet.environment().insert(QStringLiteral("DISPLAY"), display);
    QDir().mkpath(QFileInfo(zinnet.settingsFile()).absolutePath());
    QFile file(zinnet.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Known values, checked after the X server is gone to show they were not lost.
    file.write("[General]\nprofile=blitz\nvolume=0.4\n");
    file.close();
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));

    // Killing the private Xvfb cuts the program's X connection while it runs.
    xvfb.kill();
    xvfb.waitForFinished();
    ASSERT_TRUE(zinnet.waitForExit()) << "an X program can't outlive its X server";
    EXPECT_EQ(zinnet.process().exitStatus(), QProcess::NormalExit) << "no crash";
    const QByteArray kept = readFile(zinnet.settingsFile());
    EXPECT_TRUE(kept.contains("profile=blitz"));
    EXPECT_TRUE(kept.contains("volume=0.4"));
}
