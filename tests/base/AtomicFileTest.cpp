// Replacing a file all at once: the contents arrive whole and the file keeps the permissions it had
// (a private file stays private); a new file is readable by others as usual. That the folder is synced
// after the rename can't be seen without pulling the power.
#include "base/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

} // namespace

TEST(AtomicFile, ReplacesTheContentsAndKeepsThePermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("private.json"));
    ASSERT_TRUE(AtomicFile::write(path, "first"));
    EXPECT_EQ(modeOf(path), mode_t(0644));

    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(AtomicFile::write(path, "second"));
        EXPECT_EQ(modeOf(path), mode);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("second"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left behind
}
