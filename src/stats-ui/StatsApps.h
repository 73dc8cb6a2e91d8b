// StatsApps.h: the name and icon the statistics show for an application id, from its desktop entry. Each
// id is looked up once per process and the answer kept, even if the application is installed or removed
// meanwhile. Main thread only.
#pragma once

#include <QIcon>
#include <QString>

class DesktopApps;

namespace StatsApps {

// The desktop entries to look ids up in (the application's, owned by the caller; null: none).
void install(DesktopApps *apps);

// The entry's Name=, else the id's last dot-separated piece, else the id itself ("" stays "").
QString name(const QString &id);
// The application's icon as DesktopApps finds it: the entry's Icon= (a theme name or a file), else the icon
// theme's generic application icon, else a drawn tile.
QIcon icon(const QString &id);

} // namespace StatsApps
