// BuildTree.cpp: the build tree found upwards from the running program.
#include "support/BuildTree.h"

#include <QDir>
#include <QFileInfo>

namespace BuildTree {

QString root()
{
    static const QString top = [] {
        // /proc/self/exe rather than QCoreApplication: a test may ask before its application object exists.
        QDir dir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absoluteDir();
        for (QDir up = dir;; ) {
            if (up.exists(QStringLiteral("CMakeCache.txt")))
                return up.absolutePath();
            if (!up.cdUp())
                break;
        }
        // Not run from a build tree (an installed copy): the programs and tests sit one folder below its top.
        dir.cdUp();
        return dir.absolutePath();
    }();
    return top;
}

QString path(const char *relative)
{
    return root() + QLatin1Char('/') + QString::fromUtf8(relative);
}

QString fixture(const char *name)
{
    return root() + QStringLiteral("/tests/fixtures/") + QString::fromUtf8(name);
}

} // namespace BuildTree
