// BuildTree.cpp: the build tree found upwards from the running program.
#include "support/BuildTree.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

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

QString installedPrefix()
{
    static QTemporaryDir prefix;
    static const bool installed = [] {
        QProcess install;
        install.start(
            QStringLiteral("cmake"), {QStringLiteral("--install"), root(), QStringLiteral("--prefix"), prefix.path()});
        return install.waitForFinished(120000) && install.exitCode() == 0;
    }();
    return installed ? prefix.path() : QString();
}

} // namespace BuildTree
