// The preferences layers: registered defaults are never written, "-key value" arguments win for the
// run only, typed readings of what an INI file hands back, the developer suite's file name, what is said about
// a file that can't be read or written, and a named pipe in the file's place left unopened.
#include "platform/UserDefaults.h"
#include "support/FifoTrap.h"
#include "support/LogCapture.h"
#include "support/TempDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

TEST(UserDefaults, RegisteredDefaultsAreReadButNeverWritten)
{
    TempDefaults temp;
    UserDefaults &d = temp.defaults();
    d.registerDefaults({{QStringLiteral("volume"), 0.7}, {QStringLiteral("enabled"), true}});
    EXPECT_DOUBLE_EQ(d.doubleValue(QStringLiteral("volume")), 0.7);
    EXPECT_TRUE(d.boolValue(QStringLiteral("enabled")));
    EXPECT_FALSE(d.hasValue(QStringLiteral("volume")));
    d.sync();
    EXPECT_FALSE(QFileInfo::exists(temp.path()));
}

TEST(UserDefaults, ArgumentsOverrideForTheRunWithoutBeingWritten)
{
    TempDefaults temp;
    temp.writeRaw(QStringLiteral("onboardingResume"), QStringLiteral("stored"));
    UserDefaults &d = temp.defaults();
    d.setArguments({QStringLiteral("/usr/bin/zinnet"), QStringLiteral("-onboardingResume"),
        QStringLiteral("permission"), QStringLiteral("--flag"), QStringLiteral("-dangling")});
    EXPECT_EQ(d.stringValue(QStringLiteral("onboardingResume")), QStringLiteral("permission"));
    EXPECT_FALSE(d.hasValue(QStringLiteral("-flag")));
    EXPECT_FALSE(d.hasValue(QStringLiteral("dangling")));
    EXPECT_EQ(temp.readRaw(QStringLiteral("onboardingResume")).toString(), QStringLiteral("stored"));
    d.setValue(QStringLiteral("onboardingResume"), QStringLiteral("written")); // a write wins from then on
    EXPECT_EQ(d.stringValue(QStringLiteral("onboardingResume")), QStringLiteral("written"));
}

TEST(UserDefaults, TypedReadingsOfStoredText)
{
    struct Case
    {
        const char *stored;
        bool asBool;
        double asDouble;
        qint64 asInteger;
    };
    const Case cases[] = {
        {"true", true, 1, 1},
        {"false", false, 0, 0},
        {"YES", true, 0, 0},
        {"0.5", true, 0.5, 0},
        {"2.9", true, 2.9, 2},
        {"-3", true, -3, -3},
        {"0", false, 0, 0},
        {"garbage", false, 0, 0},
        {"", false, 0, 0},
    };
    TempDefaults temp;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        temp.writeRaw(QStringLiteral("k"), QString::fromLatin1(c.stored));
        const UserDefaults &d = temp.defaults();
        EXPECT_EQ(d.boolValue(QStringLiteral("k")), c.asBool);
        EXPECT_DOUBLE_EQ(d.doubleValue(QStringLiteral("k")), c.asDouble);
        EXPECT_EQ(d.integerValue(QStringLiteral("k")), c.asInteger);
        EXPECT_EQ(d.stringValue(QStringLiteral("k")), QString::fromLatin1(c.stored));
    }
    temp.writeRaw(QStringLiteral("list"), QStringList {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(temp.defaults().stringValue(QStringLiteral("list")).has_value());
    EXPECT_FALSE(temp.defaults().stringValue(QStringLiteral("missing")).has_value());
}

TEST(UserDefaults, MapsSurviveTheFileWithTheirTypes)
{
    TempDefaults temp;
    const QVariantMap map {{QStringLiteral("flag"), true}, {QStringLiteral("n"), 1.5},
        {QStringLiteral("list"), QStringList {QStringLiteral("x")}}};
    temp.defaults().setValue(QStringLiteral("m"), map);
    const auto read = temp.reopen().mapValue(QStringLiteral("m"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->value(QStringLiteral("flag")).typeId(), QMetaType::Bool);
    EXPECT_EQ(read->value(QStringLiteral("n")).typeId(), QMetaType::Double);
    EXPECT_EQ(*read, map);
}

TEST(UserDefaults, TestSuiteNamesAnotherFileButOnlyAPlainName)
{
    const QString standard = UserDefaults::standardFilePath();
    const QString folder = QFileInfo(standard).absolutePath();
    auto suite = UserDefaults::standard(
        {QStringLiteral("zinnet"), QStringLiteral("-testDefaultsSuite"), QStringLiteral("uitest")});
    EXPECT_EQ(suite->filePath(), folder + QStringLiteral("/uitest.conf"));
    auto escaping = UserDefaults::standard(
        {QStringLiteral("zinnet"), QStringLiteral("-testDefaultsSuite"), QStringLiteral("../../etc/x")});
    EXPECT_EQ(escaping->filePath(), standard);
    auto plain = UserDefaults::standard({QStringLiteral("zinnet")});
    EXPECT_EQ(plain->filePath(), standard);
    EXPECT_TRUE(standard.endsWith(QStringLiteral("/Zinnet/Zinnet.conf")));

    // Named in the standard file rather than on the command line: the suite's readers still see its name.
    plain->setValue(QStringLiteral("testDefaultsSuite"), QStringLiteral("uitest"));
    auto fromFile = UserDefaults::standard({QStringLiteral("zinnet")});
    EXPECT_EQ(fromFile->filePath(), folder + QStringLiteral("/uitest.conf"));
    EXPECT_EQ(fromFile->stringValue(QStringLiteral("testDefaultsSuite")), QStringLiteral("uitest"));
    plain->remove(QStringLiteral("testDefaultsSuite"));
}

// A file with lines QSettings can't parse (a hand edit gone wrong, an older program's format) is said once
// at start; the first write keeps a copy of it, since QSettings drops those lines when it writes, and no
// write is reported as failed when none failed, the one at the end of the run included.
TEST(UserDefaults, UnreadableLinesAreSaidOnceAndKeptBeforeTheFirstWrite)
{
    // A store of its own over a fresh path: QSettings shares what it read of a file within a process, and
    // only the first reader of the damaged file meets its unreadable lines.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zinnet.conf"));
    const QByteArray damaged = "[General]\nvolume=0.5\n[broken section\nthis line has no equals sign\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    LogCapture log;
    auto d = std::make_unique<UserDefaults>(path);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[app] notice: Some lines of the settings file")), 1);
    EXPECT_DOUBLE_EQ(d->doubleValue(QStringLiteral("volume")), 0.5);
    d->setValue(QStringLiteral("tone"), 0.8);
    d->setValue(QStringLiteral("volume"), 0.25);
    d->remove(QStringLiteral("tone"));
    d->sync();
    d.reset(); // the sync at the end of the run

    d = std::make_unique<UserDefaults>(path);
    EXPECT_DOUBLE_EQ(d->doubleValue(QStringLiteral("volume")), 0.25);
    d->setValue(QStringLiteral("enabled"), false);
    d.reset();

    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[app] error:")), 0)
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[app] notice: Some lines")), 1);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[app] info: Kept the settings file")), 1);
    QFile copy(path + QStringLiteral(".unreadable"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), damaged);
}

// A write that really fails is reported, each time; here the folder can't be made because a file has its
// name, which stops root as well as anyone.
TEST(UserDefaults, AFailedWriteIsReported)
{
    QTemporaryDir dir;
    {
        QFile blocker(dir.filePath(QStringLiteral("Zinnet")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    LogCapture log;
    UserDefaults d(dir.filePath(QStringLiteral("Zinnet/Zinnet.conf")));
    d.setValue(QStringLiteral("volume"), 0.5);
    d.setValue(QStringLiteral("volume"), 0.6);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[app] error: Could not write the settings file")), 2);
    EXPECT_DOUBLE_EQ(d.doubleValue(QStringLiteral("volume")), 0.6); // the run goes on with the choice
}

// The settings are read first thing at start, and QSettings takes a lock file beside them (the file's name and
// ".lock") before each write: a named pipe in either place, or a link to one, would keep the open waiting for
// ever. Neither is opened: the run goes on with what can be read and what it is told, each write is said to
// fail, and the pipe stays as it is.
TEST(UserDefaults, ANamedPipeInTheFilesPlaceIsNotOpened)
{
    struct Case
    {
        const char *pipe; // where the pipe is, in the folder of the file
        const char *link; // a link in the file's place to the pipe, or none
        double volume; // as read: stored in a file beside the lock, else the default
    };
    const Case cases[]
        = {{"Zinnet.conf", nullptr, 0.7}, {"Zinnet.conf.lock", nullptr, 0.6}, {"elsewhere", "Zinnet.conf", 0.7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pipe);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Zinnet.conf"));
        FifoTrap pipe(dir.path(), QString::fromLatin1(c.pipe));
        ASSERT_TRUE(pipe.isValid());
        if (c.link) {
            ASSERT_TRUE(QFile::link(pipe.path(), dir.filePath(QString::fromLatin1(c.link))));
        }
        if (!QFileInfo::exists(path)) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[General]\nvolume=0.6\n");
        }
        LogCapture log;
        {
            UserDefaults d(path);
            d.registerDefaults({{QStringLiteral("volume"), 0.7}});
            EXPECT_DOUBLE_EQ(d.doubleValue(QStringLiteral("volume")), c.volume);
            d.setValue(QStringLiteral("volume"), 0.5);
            EXPECT_DOUBLE_EQ(d.doubleValue(QStringLiteral("volume")), 0.5);
        }
        EXPECT_FALSE(pipe.wasOpened()) << "the pipe was opened";
        EXPECT_FALSE(QFileInfo(pipe.path()).isFile()) << "the pipe was replaced";
        EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[app] notice: The settings file")), 1);
        EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[app] error: Could not write the settings file")), 1);
    }
}
