// Paths.cpp: resource and data locations.
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Paths {

QString resourceDir()
{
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
    return videos.isEmpty() ? QDir::homePath() + QStringLiteral("/Videos") : videos;
}

QString defaultRecordingsFolder()
{
    return videosFolder() + QStringLiteral("/Zinnet");
}

} // namespace Paths
