// What's new in the real program, installed with `cmake --install` into a temporary prefix: after an update
// the notes window comes 1.2 s after start-up (not at 0.5 s), at 520 × its height, stores the running version
// and closes on Return; a newer stored version shows nothing and keeps the key; a fresh home gets the tour
// and no notes, and the key. Updates: the "Updates off:" line once, and the process holds no TCP or UDP
// socket.
#include "support/DesktopTools.h"
#include "support/ZinnetProcess.h"
#include "tour/WhatsNew.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString kTitle = QStringLiteral("What’s New in Zinnet");
const QString kKey = QStringLiteral("whatsNew.lastSeenVersion");

// The program installed once for these tests; empty when the install failed.
QString installedProgram()
{
    const QString prefix = BuildTree::installedPrefix();
    return prefix.isEmpty() ? QString() : prefix + QStringLiteral("/bin/zinnet");
}

// The socket inodes the process holds.
QSet<QString> socketInodes(qint64 pid)
{
    QSet<QString> inodes;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    static const QRegularExpression socket(QStringLiteral("^socket:\\[(\\d+)\\]$"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[256] = {};
        const ssize_t length = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
        const QRegularExpressionMatch match =
            socket.match(QString::fromLatin1(target, length > 0 ? int(length) : 0));
        if (match.hasMatch())
            inodes.insert(match.captured(1));
    }
    return inodes;
}

// The inodes of the process's network namespace's TCP and UDP sockets.
QSet<QString> internetInodes(qint64 pid)
{
    QSet<QString> inodes;
    for (const char *table : {"tcp", "tcp6", "udp", "udp6"}) {
        QFile file(QStringLiteral("/proc/%1/net/%2").arg(pid).arg(QLatin1String(table)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the header
        while (!file.atEnd()) {
            const QStringList fields =
                QString::fromLatin1(file.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() > 9)
                inodes.insert(fields[9]);
        }
    }
    return inodes;
}

} // namespace

TEST(WhatsNewProgram, NotesAfterAnUpdateOnlyAndNoNetwork)
{
    const QString program = installedProgram();
    ASSERT_FALSE(program.isEmpty()) << "cmake --install failed";
    const QString version = QStringLiteral(ZINNET_VERSION);

    ZinnetProcess updated;
    updated.setProgram(program);
    updated.startWithNotes();
    updated.writeSettings({{QStringLiteral("onboardingVersion"), 1}, {kKey, QStringLiteral("0.9")}});
    ASSERT_TRUE(updated.start());
    ASSERT_TRUE(updated.waitForLog(QStringLiteral("Zinnet started")));
    EXPECT_EQ(updated.countLog(QStringLiteral("zinnet[updates] info: Updates off: this build has no update framework")), 1);
    QThread::msleep(300);
    EXPECT_TRUE(DesktopTools::windowsNamed(kTitle).isEmpty()) << "not yet at 0.5 s";
    const QList<quint64> windows = DesktopTools::waitForWindows(kTitle, 1, 3000);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(DesktopTools::geometry(windows[0]).size(), QSize(520, WhatsNew::windowHeight(3)));
    EXPECT_EQ(updated.storedSetting(kKey).toString(), version);
    const QSet<QString> held = socketInodes(updated.pid());
    EXPECT_FALSE(held.isEmpty()) << "the X and sound connections are sockets";
    EXPECT_TRUE((held & internetInodes(updated.pid())).isEmpty()) << "no TCP or UDP socket";
    DesktopTools::key(windows[0], QStringLiteral("Return"));
    EXPECT_TRUE(DesktopTools::waitForWindows(kTitle, 0).isEmpty()) << "Return closes it";
    EXPECT_EQ(updated.stop(), 0);

    ZinnetProcess newer;
    newer.setProgram(program);
    newer.startWithNotes();
    newer.writeSettings({{QStringLiteral("onboardingVersion"), 1}, {kKey, QStringLiteral("999")}});
    ASSERT_TRUE(newer.start());
    ASSERT_TRUE(newer.waitForLog(QStringLiteral("Zinnet started")));
    QThread::msleep(2000);
    EXPECT_TRUE(DesktopTools::windowsNamed(kTitle).isEmpty());
    EXPECT_EQ(newer.storedSetting(kKey).toString(), QStringLiteral("999"));
    EXPECT_EQ(newer.stop(), 0);

    ZinnetProcess fresh;
    fresh.setProgram(program);
    fresh.startWithNotes();
    fresh.startWithTour();
    ASSERT_TRUE(fresh.start());
    ASSERT_TRUE(fresh.waitForLog(QStringLiteral("Tour opened")));
    QThread::msleep(2000);
    EXPECT_TRUE(DesktopTools::windowsNamed(kTitle).isEmpty()) << "a new user sees the tour, not the notes";
    EXPECT_EQ(fresh.storedSetting(kKey).toString(), version);
    EXPECT_EQ(fresh.stop(), 0);
}
