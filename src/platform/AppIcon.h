// AppIcon.h: the icon an application is shown with, looked up from its desktop entry (DesktopApps, which
// holds no images itself) and the window's own icon, with stand-ins so that a row or a chart never shows
// nothing. The quiet-app rows and the statistics use it. Main thread only (it draws pixmaps).
#pragma once

#include <QIcon>
#include <QString>

class DesktopApps;

namespace AppIcon {

// The entry's Icon= (a theme name or an image file) when `apps` knows `id` and the icon gives an image, else
// `windowIcon` (the icon the window publishes, when known), else genericIcon(`name`, or the entry's name, or
// the id). Never null.
QIcon forApp(DesktopApps *apps, const QString &id, const QString &name = QString(), const QIcon &windowIcon = QIcon());
// The stand-in for an application without an icon of its own: the icon theme's generic application icon,
// else a neutral tile with the first letter of `name`.
QIcon genericIcon(const QString &name = QString());

} // namespace AppIcon
