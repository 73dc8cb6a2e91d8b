// StatsApps.cpp: process-wide caches over the installed DesktopApps.
#include "stats-ui/StatsApps.h"

#include "platform/AppIcon.h"
#include "platform/DesktopApps.h"

#include <QGuiApplication>
#include <QHash>

namespace StatsApps {

namespace {

    DesktopApps *s_apps = nullptr;

    const DesktopApps::Entry *entry(const QString &id)
    {
        return s_apps && !id.isEmpty() ? s_apps->find(id) : nullptr;
    }

} // namespace

void install(DesktopApps *apps)
{
    s_apps = apps;
}

QString name(const QString &id)
{
    static QHash<QString, QString> s_names;
    if (const auto found = s_names.constFind(id); found != s_names.cend())
        return *found;
    QString result;
    if (const DesktopApps::Entry *e = entry(id); e && !e->name.isEmpty()) {
        result = e->name;
    } else {
        const QStringList pieces = id.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        result = pieces.isEmpty() ? id : pieces.last();
    }
    s_names.insert(id, result);
    return result;
}

QIcon icon(const QString &id)
{
    // Zinnet's own windows are counted too; installed or not, they show the program's icon (a desktop entry
    // that names it may be missing, and the window's class alone gives only a lettered tile).
    if (!id.isEmpty() && (id == QGuiApplication::desktopFileName() || id == QCoreApplication::applicationName()))
        if (const QIcon own = QGuiApplication::windowIcon(); !own.isNull())
            return own;
    static QHash<QString, QIcon> s_icons;
    if (const auto found = s_icons.constFind(id); found != s_icons.cend())
        return *found;
    const QIcon result = AppIcon::forApp(s_apps, id, name(id));
    s_icons.insert(id, result);
    return result;
}

} // namespace StatsApps
