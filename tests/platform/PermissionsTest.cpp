// Relaunching: the helper's arguments carry everything outside as positional parameters, and a real
// relaunch from a folder with a space and quotes in its name starts the new copy, with its arguments,
// only after the old process has ended. Also which sound settings are opened.
#include "platform/Permissions.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

// The program path holds a double quote and a $(...) command substitution, and one forwarded
// argument starts with a semicolon, so any splicing of outside text into the script would show up
// in the checks below.
TEST(Permissions, RelaunchPassesOutsideTextsAsParametersOnly)
{
    const QString program = QStringLiteral("/opt/we\"ird $(rm -rf ~)/zinnet");
    const QStringList args = Permissions::relaunchShellArguments(
        42, program, {QStringLiteral("-onboardingResume"), QStringLiteral("; echo hi")});
    // Five fixed entries plus the two forwarded arguments make seven; with sh -c the entry after
    // the script becomes $0, so 42 and the program path arrive as $1 and $2.
    ASSERT_EQ(args.size(), 7);
    EXPECT_EQ(args[0], QStringLiteral("-c"));
    EXPECT_EQ(args[1], Permissions::relaunchScript());
    // The script is the same constant text whatever program is given, so the path must not appear
    // inside it.
    EXPECT_FALSE(args[1].contains(program));
    EXPECT_EQ(args[2], QStringLiteral("zinnet-relaunch"));
    EXPECT_EQ(args[3], QStringLiteral("42"));
    EXPECT_EQ(args[4], program);
    EXPECT_EQ(args[6], QStringLiteral("; echo hi"));
}

TEST(Permissions, RelaunchFromAFolderWithSpacesAndQuotes)
{
    QTemporaryDir root;
    // Spaces, double quotes and an apostrophe in one folder name would break quoting in either
    // quote style if the path were ever pasted into shell text.
    const QString folder = root.filePath(QStringLiteral("my \"odd\" folder's name"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString probe = folder + QStringLiteral("/relaunch probe");
    // The probe runs from inside the odd folder, so the path it hands to the relaunch call
    // contains every awkward character.
    ASSERT_TRUE(QFile::copy(BuildTree::path(RELAUNCH_PROBE), probe));
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString report = root.filePath(QStringLiteral("report.txt"));

    QProcess first;
    // "$HOME" must come back literally, proving no shell expansion touches the forwarded
    // arguments.
    first.start(probe, {QStringLiteral("--relaunch"), report, QStringLiteral("an argument"), QStringLiteral("$HOME")});
    ASSERT_TRUE(first.waitForFinished(10000));
    // The probe exits with 3 when the relaunch call reports failure, so exit code 0 means the
    // request was accepted.
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();

    // The new copy runs in its own process after this one is gone; wait for its report.
    QElapsedTimer waited;
    waited.start();
    // Polls in 20 ms steps for up to 15 s, because the new copy starts only after the first
    // process is gone.
    while (!QFile::exists(report) && waited.elapsed() < 15000)
        QThread::msleep(20);
    // The report can exist before its writer has finished, so a short pause comes before reading
    // it.
    QThread::msleep(50);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the relaunched copy never reported";
    // "old-gone" means signalling the first pid with kill(pid, 0) failed when the copy started;
    // the forwarded arguments follow unchanged, one per line.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')),
        (QStringList {QStringLiteral("old-gone"), QStringLiteral("an argument"), QStringLiteral("$HOME")}));
}

TEST(Permissions, SoundSettingsPreferGnomeThenKdeThenPavucontrol)
{
    // Builds a lookup that resolves a name to /usr/bin/<name> only when it is in the installed
    // list, and otherwise to an empty string.
    const auto only = [](QStringList installed) {
        return [installed](const QString &name) {
            return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        };
    };
    const auto firsts = [](const QList<QStringList> &commands) {
        QStringList out;
        for (const QStringList &command : commands)
            out.append(command.first());
        return out;
    };
    // With both installed, every available candidate is listed, in preference order: the GNOME
    // panel first, then pavucontrol.
    EXPECT_EQ(firsts(Permissions::soundSettingsCommands(
                  only({QStringLiteral("pavucontrol"), QStringLiteral("gnome-control-center")}))),
        (QStringList {QStringLiteral("/usr/bin/gnome-control-center"), QStringLiteral("/usr/bin/pavucontrol")}));
    // KDE's settings program is started with kcm_pulseaudio as its argument and ranks ahead of
    // pavucontrol.
    EXPECT_EQ(
        Permissions::soundSettingsCommands(only({QStringLiteral("pavucontrol"), QStringLiteral("systemsettings")}))
            .first(),
        (QStringList {QStringLiteral("/usr/bin/systemsettings"), QStringLiteral("kcm_pulseaudio")}));
    EXPECT_EQ(Permissions::soundSettingsCommands(only({QStringLiteral("pavucontrol")})),
        (QList<QStringList> {{QStringLiteral("/usr/bin/pavucontrol"), QStringLiteral("--tab=3")}}));
    // With nothing found the list is empty rather than holding empty program paths.
    EXPECT_TRUE(Permissions::soundSettingsCommands(only({})).isEmpty());
}

// A sound settings program that can't be started gives way to the next one.
TEST(Permissions, SoundSettingsFallBackWhenOneCannotStart)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const auto write = [&bin](const QString &name, const QByteArray &text) {
        QFile file(bin.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    };
    // An empty file with the execute bit passes the lookup but cannot be executed, so starting it
    // fails and the next candidate must be tried.
    write(QStringLiteral("gnome-control-center"), QByteArray()); // executable, but not a program
    // The fake records its arguments in a file beside itself, since $0 is the script's own path.
    write(QStringLiteral("pavucontrol"), "#!/bin/sh\necho \"$@\" > \"$0.args\"\n");
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the temporary folder, so only these two fakes can be found; PATH is restored
    // right after the call, so the lookups must happen within it.
    qputenv("PATH", QFile::encodeName(bin.path()));
    Permissions::openSoundSettings();
    qputenv("PATH", path);
    QFile args(bin.filePath(QStringLiteral("pavucontrol.args")));
    // The fake runs in its own process, so the test waits up to 3 s for a non-empty arguments
    // file.
    EXPECT_TRUE(QTest::qWaitFor([&args] { return args.exists() && args.size() > 0; }, 3000));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll().trimmed(), QByteArray("--tab=3"));
}
