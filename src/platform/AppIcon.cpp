// AppIcon.cpp: the entry's icon as a file or a theme name, and the drawn stand-in.
#include "platform/AppIcon.h"

#include "platform/DesktopApps.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

// An entry's Icon= value: an absolute path is an image file, anything else a theme name. Null when neither
// gives an image. A path to anything but a regular file is never opened: a named pipe's open would wait for a
// writer, for ever without one.
QIcon entryIcon(const QString &icon)
{
    if (icon.isEmpty())
        return {};
    if (const QFileInfo info(icon); info.isAbsolute()) {
        if (!info.isFile())
            return {};
        const QIcon file(icon);
        return file.pixmap(16, 16).isNull() ? QIcon() : file;
    }
    return QIcon::fromTheme(icon);
}

// A grey rounded tile with the first letter of `name` (a dot without one), drawn at the usual sizes.
QIcon drawnTile(const QString &name)
{
    const QString trimmed = name.trimmed();
    const QString letter = trimmed.isEmpty() ? QStringLiteral("•") : trimmed.left(1).toUpper();
    QIcon icon;
    for (const int side : {16, 22, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal inset = side / 16.0;
        QPainterPath tile;
        tile.addRoundedRect(QRectF(inset, inset, side - 2 * inset, side - 2 * inset), side * 0.22, side * 0.22);
        painter.fillPath(tile, QColor(0x8E, 0x8E, 0x93));
        QFont font = painter.font();
        font.setPixelSize(std::max(8, int(side * 0.55)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, letter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

namespace AppIcon {

QIcon forApp(DesktopApps *apps, const QString &id, const QString &name, const QIcon &windowIcon)
{
    const DesktopApps::Entry *entry = apps && !id.isEmpty() ? apps->find(id) : nullptr;
    if (entry) {
        const QIcon own = entryIcon(entry->icon);
        if (!own.isNull())
            return own;
    }
    if (!windowIcon.isNull())
        return windowIcon;
    return genericIcon(!name.isEmpty() ? name : entry && !entry->name.isEmpty() ? entry->name : id);
}

QIcon genericIcon(const QString &name)
{
    const QIcon generic = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return generic.isNull() ? drawnTile(name) : generic;
}

} // namespace AppIcon
