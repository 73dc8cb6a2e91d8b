// Screens.cpp: screen frames from Qt's screen list.
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace Screens {

QList<QRectF> frames()
{
    QList<QRectF> out;
    for (const QScreen *screen : QGuiApplication::screens())
        out.append(QRectF(screen->geometry()));
    return out;
}

QList<Area> areas()
{
    QList<Area> out;
    for (const QScreen *screen : QGuiApplication::screens())
        out.append({QRectF(screen->geometry()), QRectF(screen->availableGeometry())});
    return out;
}

} // namespace Screens
