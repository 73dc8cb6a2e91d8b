// Launch at login over the autostart entry: the entry it writes starts this program (also from a path
// with spaces and quotes), hand edits are followed, toggling, a failed write shows the alert, and a named pipe
// in the entry's place is not opened.
#include "model/LaunchAtLogin.h"
#include "platform/Autostart.h"
#include "support/FifoTrap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString execLine()
{
    QFile file(Autostart::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

// Runs an Exec line the way a desktop does (unescape, unquote) through a shell that prints each argument.
QStringList splitLikeADesktop(const QString &exec)
{
    QString unescaped = exec;
    unescaped.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
            QStringLiteral("for a in ") + unescaped + QStringLiteral("; do printf '%s\\n' \"$a\"; done")});
    sh.waitForFinished();
    QStringList out = QString::fromUtf8(sh.readAllStandardOutput()).split(QLatin1Char('\n'));
    out.removeLast();
    return out;
}

class LaunchAtLoginTest : public ::testing::Test
{
protected:
    void SetUp() override { QFile::remove(Autostart::filePath()); }
};

} // namespace

TEST_F(LaunchAtLoginTest, EnablingWritesAnEntryThatStartsThisProgram)
{
    const QString program = QStringLiteral("/opt/my \"apps\"/$zinnet\\bin/zinnet");
    LaunchAtLogin login(program);
    login.refresh();
    EXPECT_EQ(login.status(), LaunchAtLogin::Status::NotRegistered);
    QSignalSpy spy(&login, &LaunchAtLogin::statusChanged);
    login.setEnabled(true);
    EXPECT_EQ(login.status(), LaunchAtLogin::Status::Enabled);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(Autostart::filePath().endsWith(QStringLiteral("/autostart/app.zinnet.Zinnet.desktop")));
    EXPECT_EQ(splitLikeADesktop(execLine()), QStringList {program});

    login.toggle();
    EXPECT_EQ(login.status(), LaunchAtLogin::Status::NotRegistered);
    EXPECT_FALSE(QFile::exists(Autostart::filePath()));
    login.toggle();
    EXPECT_TRUE(login.isEnabled());
}

TEST_F(LaunchAtLoginTest, FollowsHandEditsAndStaysQuietWhenNothingChanged)
{
    LaunchAtLogin login(QStringLiteral("/usr/bin/zinnet"));
    login.setEnabled(true);
    QSignalSpy spy(&login, &LaunchAtLogin::statusChanged);
    login.refresh();
    EXPECT_EQ(spy.count(), 0);

    QFile file(Autostart::filePath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Hidden=true\n");
    file.close();
    login.refresh();
    EXPECT_EQ(login.status(), LaunchAtLogin::Status::NotRegistered);
    EXPECT_EQ(spy.count(), 1);

    QFile::remove(Autostart::filePath());
    login.refresh();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(LaunchAtLoginTest, AFailedWriteShowsTheAlertAndKeepsTheState)
{
    // The autostart folder is a file: nothing can be written there.
    const QString folder = QFileInfo(Autostart::filePath()).absolutePath();
    QDir(folder).removeRecursively();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LaunchAtLogin login(QStringLiteral("/usr/bin/zinnet"));
    QString title, text;
    login.showAlert = [&](const QString &t, const QString &x) {
        title = t;
        text = x;
    };
    login.setEnabled(true);
    EXPECT_EQ(title, QStringLiteral("Couldn't change Launch at Login"));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\nTip: ")));
    EXPECT_TRUE(text.contains(folder)) << "the tip names the folder the entry goes to";
    EXPECT_EQ(login.status(), LaunchAtLogin::Status::NotRegistered);
    QFile::remove(folder);
}

// The state is read at start, before the tray shows: a named pipe in the entry's place (nothing ever writes to
// it) would keep the open waiting for ever. It is not opened, counts as no entry, and stays where it is.
TEST_F(LaunchAtLoginTest, ANamedPipeInTheEntrysPlaceIsNotOpened)
{
    const QFileInfo entry(Autostart::filePath());
    FifoTrap pipe(entry.absolutePath(), entry.fileName());
    ASSERT_TRUE(pipe.isValid());
    LaunchAtLogin login(QStringLiteral("/usr/bin/zinnet"));
    login.refresh();
    EXPECT_EQ(login.status(), LaunchAtLogin::Status::NotRegistered);
    EXPECT_FALSE(pipe.wasOpened()) << "the pipe was opened";
    EXPECT_FALSE(QFileInfo(pipe.path()).isFile()) << "the pipe was replaced";
}
