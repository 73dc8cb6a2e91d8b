// Which programs run: a hand-made /proc with the cases a live one shows now and then (a process that ended
// between the listing and the read, another user's process, entries that are not processes), and the real
// /proc with a program of a chosen name started by the test.
#include "platform/RunningProcesses.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(RunningProcesses, ReadsTheCommandNamesOfOneUsersProcesses)
{
    QTemporaryDir proc;
    writeFile(proc.filePath(QStringLiteral("12/comm")), "obs\n");
    writeFile(proc.filePath(QStringLiteral("13/comm")), "simplescreenrec\n");
    QDir().mkpath(proc.filePath(QStringLiteral("14"))); // ended before its comm was read
    writeFile(proc.filePath(QStringLiteral("15/comm")), ""); // unreadable or empty
    writeFile(proc.filePath(QStringLiteral("self/comm")), "not-a-process\n");
    writeFile(proc.filePath(QStringLiteral("sys/comm")), "not-a-process\n");

    EXPECT_EQ(RunningProcesses::commandNames(getuid(), proc.path()),
        (QSet<QString> {QStringLiteral("obs"), QStringLiteral("simplescreenrec")}));
    EXPECT_TRUE(RunningProcesses::commandNames(getuid() + 1, proc.path()).isEmpty()) << "another user's processes";
    EXPECT_TRUE(RunningProcesses::commandNames(getuid(), proc.filePath(QStringLiteral("gone"))).isEmpty());
}

TEST(RunningProcesses, SeesAProgramWhileItRuns)
{
    QTemporaryDir bin;
    const QString program = bin.filePath(QStringLiteral("zinnet-probe"));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);

    EXPECT_FALSE(RunningProcesses::commandNamesOfThisUser().contains(QStringLiteral("zinnet-probe")));
    QProcess process;
    process.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_TRUE(RunningProcesses::commandNamesOfThisUser().contains(QStringLiteral("zinnet-probe")));
    process.kill();
    process.waitForFinished();
    EXPECT_FALSE(RunningProcesses::commandNamesOfThisUser().contains(QStringLiteral("zinnet-probe")));
}
