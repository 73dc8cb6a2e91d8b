// Icons.cpp: SVG loading (one renderer per symbol, kept for the process) and tinted, cached rendering.
#include "theme/Icons.h"

#include "base/Log.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace {

// Null when the file is missing or unreadable; the miss is remembered and logged once.
QSvgRenderer *renderer(const QString &name)
{
    // Renderers are kept by name for the life of the process, misses included, so each name
    // reaches the disk and the log at most once. The shared_ptr keeps each renderer at a fixed
    // heap address, so raw pointers already handed out stay valid when the hash grows.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> s_renderers;
    const auto found = s_renderers.constFind(name);
    if (found != s_renderers.constEnd())
        return found->get();
    std::shared_ptr<QSvgRenderer> loaded;
    const QString path = Icons::filePath(name);
    // Only a regular file is opened: the tray menu's symbols are drawn at start, and the open of a named pipe
    // would wait for a writer, for ever without one.
    if (QFileInfo(path).isFile()) {
        loaded = std::make_shared<QSvgRenderer>(path);
        if (!loaded->isValid()) {
            qCWarning(lcApp).noquote() << "Symbol image" << path << "could not be read";
            loaded.reset();
        }
    } else if (QFileInfo::exists(path)) {
        qCWarning(lcApp).noquote() << "Symbol image" << path << "could not be read";
    } else {
        qCWarning(lcApp).noquote() << "No symbol image named" << name;
    }
    // A failed load is stored as null too, so later calls return null from the cache without
    // opening the file again.
    s_renderers.insert(name, loaded);
    return loaded.get();
}

} // namespace

namespace Icons {

QString filePath(const QString &name)
{
    return Paths::resource(QStringLiteral("icons/") + name + QStringLiteral(".svg"));
}

bool exists(const QString &name)
{
    // An empty name is refused before any lookup, so it never enters the cache or logs a warning.
    return !name.isEmpty() && renderer(name) != nullptr;
}

QStringList names()
{
    QStringList result;
    const QFileInfoList files = QDir(Paths::resource(QStringLiteral("icons")))
                                    .entryInfoList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    // completeBaseName cuts only at the last dot, so "speaker.wave.2.fill.svg" gives
    // "speaker.wave.2.fill".
    for (const QFileInfo &file : files)
        result.append(file.completeBaseName());
    return result;
}

qreal sideForFontSize(qreal fontSize)
{
    // Example: 13-point text gives 15.6, rounded to a side of 16.
    return std::round(fontSize * 1.2);
}

QPixmap pixmap(const QString &name, qreal side, const QColor &color, qreal devicePixelRatio)
{
    QSvgRenderer *svg = renderer(name);
    if (!svg || side <= 0)
        return {};
    // `side` is in device-independent pixels: side 16 at ratio 1.5 gives 24 device pixels, and a
    // tiny product still gets one pixel.
    const int pixels = std::max(1, int(std::ceil(side * devicePixelRatio)));
    // The key holds the device-pixel count, not side and ratio, so side 16 at 2x and side 32 at 1x
    // share one image. The colour is its ARGB as 8 hex digits, so tints differing only in alpha
    // are cached apart.
    const QString key = QStringLiteral("zinnet-symbol:%1:%2:%3").arg(name).arg(pixels).arg(color.rgba(), 8, 16);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        // One cached image can serve several ratios (see the key), so each returned copy gets the
        // caller's ratio.
        cached.setDevicePixelRatio(devicePixelRatio);
        return cached;
    }

    QPixmap result = QPixmap::fromImage(tinted(*svg, pixels, color));
    // The cache may drop the entry at any time; that only costs a fresh render on the next call.
    QPixmapCache::insert(key, result);
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QImage tinted(QSvgRenderer &svg, int pixels, const QColor &color)
{
    // Cleared to transparent first, so whatever the drawing leaves empty stays empty after the
    // tint.
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, pixels, pixels));
    // Keep the drawing's coverage, take the colour from the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // Source-in keeps the image's alpha as coverage and takes the colour, and a share of alpha,
    // from the tint.
    painter.fillRect(image.rect(), color);
    painter.end();
    return image;
}

void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color)
{
    // A 40x20 rect gives a 20-pixel symbol with 10 pixels free on each side.
    const qreal side = std::min(rect.width(), rect.height());
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = pixmap(name, side, color, ratio);
    if (image.isNull())
        return;
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pixmap is in device pixels and the target in logical units, so a 2x image fills the
    // target at full detail.
    painter.drawPixmap(target, image, QRectF(image.rect()));
    painter.restore();
}

QIcon icon(const QString &name, const QColor &color)
{
    QIcon result;
    if (!exists(name))
        return result;
    // Six pixmaps: sides 16, 22 and 32 at ratios 1 and 2.
    for (const int side : {16, 22, 32})
        for (const qreal ratio : {1.0, 2.0})
            result.addPixmap(pixmap(name, side, color, ratio));
    return result;
}

} // namespace Icons
