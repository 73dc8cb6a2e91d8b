// Handing files on: the private folder under the runtime folder or, without one, in the temporary folder,
// where a folder someone else made first (a link, another owner) is refused; the default application reached
// through a stand-in xdg-open first on PATH; an address or a folder that nothing opens reported with a sentence
// that names it, and only noted in the log when nobody asks to hear it; e-mail offered only with xdg-email
// installed; the clipboard's file forms.
#include "platform/FileHandoff.h"
#include "platform/PrivateFolder.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// An executable script `name` in `folder` that appends its arguments to `log`, one a line.
void standIn(const QString &folder, const QString &name, const QString &log)
{
    QFile script(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(log).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

TEST(PrivateFolder, UnderTheRuntimeFolder)
{
    QTemporaryDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const auto folder = PrivateFolder::ensure(QStringLiteral("Zinnet Share"), QStringLiteral("zinnet-share"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, runtime.path() + QStringLiteral("/Zinnet Share"));
    EXPECT_EQ(modeOf(*folder), 0700u);
    EXPECT_EQ(PrivateFolder::ensure(QStringLiteral("Zinnet Share"), QStringLiteral("zinnet-share")), folder)
        << "the second time it is simply there";
}

TEST(PrivateFolder, InTheTemporaryFolderOnlyWhenItIsOurs)
{
    QTemporaryDir temp;
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", "");
    ScopedEnv tmp("TMPDIR", QFile::encodeName(temp.path()));
    const QString expected = temp.path() + QStringLiteral("/zinnet-share-") + QString::number(::getuid());
    const auto ensure = [] { return PrivateFolder::ensure(QStringLiteral("Zinnet Share"), QStringLiteral("zinnet-share")); };

    EXPECT_EQ(ensure(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);

    ::chmod(QFile::encodeName(expected).constData(), 0777);
    EXPECT_EQ(ensure(), expected) << "a folder of ours is taken back to 0700";
    EXPECT_EQ(modeOf(expected), 0700u);

    // A link made first by someone else, to a folder they can read.
    ASSERT_TRUE(QDir(expected).removeRecursively());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), expected));
    EXPECT_EQ(ensure(), std::nullopt);
    ASSERT_TRUE(QFile::remove(expected));

    // A folder of another user (the tests run as root, who may give it away).
    if (::getuid() == 0) {
        ASSERT_TRUE(QDir().mkdir(expected));
        ASSERT_EQ(::chown(QFile::encodeName(expected).constData(), 65534, 65534), 0);
        EXPECT_EQ(ensure(), std::nullopt);
    }
}

TEST(FileHandoff, OpensTheFileInTheDefaultApplication)
{
    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("opened.txt"));
    standIn(bin.path(), QStringLiteral("xdg-open"), log);
    ScopedEnv path("PATH", QFile::encodeName(bin.path()) + ':' + qgetenv("PATH"));
    const QString file = bin.filePath(QStringLiteral("Zinnet Stats This Week.png"));
    EXPECT_TRUE(FileHandoff::openInDefaultApp(file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(log); }, 5000)) << "xdg-open was not started";
    QFile opened(log);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QUrl(QString::fromUtf8(opened.readAll().trimmed())), QUrl::fromLocalFile(file));
}

// Without any opener (the test desktop has no xdg-open and no browser), and when xdg-open finds no way to open
// it (its exit code 3), the caller hears what could not be opened; an opener that took it reports nothing.
TEST(FileHandoff, WhatNothingOpensIsReportedByName)
{
    QTemporaryDir bin;
    ScopedEnv path("PATH", QFile::encodeName(bin.path()));
    ScopedEnv browser("BROWSER", "");
    const QString ran = bin.filePath(QStringLiteral("ran.txt"));
    const QUrl address(QStringLiteral("https://zinnet.example/changelog/#v1"));
    const QString movie = bin.filePath(QStringLiteral("Zinnet Recording.mov"));
    struct Case
    {
        const char *what;
        int exitCode; // of the stand-in xdg-open; -1: none installed
        bool folder; // Show in Folder on `movie`, else the address
        bool reported;
    };
    const Case cases[] = {
        {"no opener, an address", -1, false, true},
        {"no opener, a folder", -1, true, true},
        {"xdg-open finds no way", 3, false, true},
        {"xdg-open finds no way for a folder", 3, true, true},
        {"xdg-open opened it", 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ran);
        QFile::remove(bin.filePath(QStringLiteral("xdg-open")));
        if (c.exitCode >= 0) {
            QFile script(bin.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(ran).arg(c.exitCode).toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        std::optional<Error> heard;
        const auto hear = [&](const Error &error) { heard = error; };
        if (c.folder)
            FileHandoff::showInFolder(movie, hear);
        else
            FileHandoff::open(address, hear);
        if (c.reported) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return heard.has_value(); }, 5000));
            EXPECT_TRUE(heard->message.contains(c.folder ? QStringLiteral("opens folders") : QStringLiteral("opens web addresses")))
                << qPrintable(heard->message);
            EXPECT_TRUE(heard->message.contains(c.folder ? bin.path() : address.toDisplayString())) << qPrintable(heard->message);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ran); }, 5000)) << "xdg-open was not started";
            QTest::qWait(300); // its exit has been heard by now
            EXPECT_FALSE(heard.has_value());
        }
    }
}

// A folder that nothing opens is worth a notice when the caller tells the user; when nobody hears it (a file
// shown as a courtesy after a save), one line at info level notes it.
TEST(FileHandoff, AFailureNobodyHearsIsOnlyNoted)
{
    QTemporaryDir bin;
    ScopedEnv path("PATH", QFile::encodeName(bin.path()));
    ScopedEnv browser("BROWSER", "");
    const QString movie = bin.filePath(QStringLiteral("Zinnet Recording.mov"));
    const QString info = QStringLiteral("zinnet[app] info: No application opens ") + bin.path();
    const QString notice = QStringLiteral("zinnet[app] notice: No application opens ") + bin.path();
    for (const bool heard : {false, true}) {
        SCOPED_TRACE(heard ? "heard" : "unheard");
        LogCapture log;
        bool told = false;
        if (heard)
            FileHandoff::showInFolder(movie, [&](const Error &) { told = true; });
        else
            FileHandoff::showInFolder(movie);
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.count(info) + log.count(notice) > 0; }, 5000));
        EXPECT_EQ(log.count(info), heard ? 0 : 1);
        EXPECT_EQ(log.count(notice), heard ? 1 : 0);
        EXPECT_EQ(told, heard);
    }
}

TEST(FileHandoff, EmailOnlyWithXdgEmail)
{
    QTemporaryDir bin;
    {
        ScopedEnv path("PATH", QFile::encodeName(bin.path()));
        EXPECT_FALSE(FileHandoff::canEmail());
        EXPECT_FALSE(FileHandoff::email(bin.filePath(QStringLiteral("a.png"))));
    }
    const QString log = bin.filePath(QStringLiteral("mailed.txt"));
    standIn(bin.path(), QStringLiteral("xdg-email"), log);
    ScopedEnv path("PATH", QFile::encodeName(bin.path()));
    EXPECT_TRUE(FileHandoff::canEmail());
    const QString file = bin.filePath(QStringLiteral("a b; rm -rf x.png"));
    EXPECT_TRUE(FileHandoff::email(file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(log); }, 5000));
    QFile mailed(log);
    ASSERT_TRUE(mailed.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(mailed.readAll()), QStringLiteral("--attach\n") + file + QLatin1Char('\n'))
        << "the name reaches it as one argument";
}

TEST(FileHandoff, FileOnTheClipboardInEveryForm)
{
    const QString file = QStringLiteral("/run/user/1000/Zinnet Share/Zinnet Stats All Time.png");
    const std::unique_ptr<QMimeData> data(FileHandoff::fileMimeData(file));
    EXPECT_EQ(data->urls(), QList<QUrl>({QUrl::fromLocalFile(file)}));
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
        "copy\nfile:///run/user/1000/Zinnet%20Share/Zinnet%20Stats%20All%20Time.png");
    EXPECT_EQ(data->text(), file);
}
