// Paths.cpp: resource and data locations.
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Paths {

QString resourceDir()
{
    // cleanPath folds the "..", e.g. /opt/zinnet/bin/../share/zinnet becomes
    // /opt/zinnet/share/zinnet.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zinnet"));
}

QString resource(const QString &relative)
{
    return resourceDir() + QLatin1Char('/') + relative;
}

QString programFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zinnet");
}

QString videosFolder()
{
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // An empty answer (no videos location known) falls back to ~/Videos.
    return videos.isEmpty() ? QDir::homePath() + QStringLiteral("/Videos") : videos;
}

QString defaultRecordingsFolder()
{
    return videosFolder() + QStringLiteral("/Zinnet");
}

QString withTilde(const QString &path)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    // With no home, or home at "/", every absolute path would match, so paths are left unchanged.
    if (home.isEmpty() || home == QStringLiteral("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    // Only a whole leading folder counts: "/home/ann2" is not inside "/home/ann".
    if (path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace Paths
