// BrandImages.cpp: loading the brand pictures once, tinting the glyphs and drawing swatches.
#include "theme/BrandImages.h"

#include "base/Log.h"
#include "platform/Paths.h"
#include "theme/Icons.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <map>
#include <memory>

namespace {

// Caches the SVG renderer and the icon made from each file name in one static Loaded record, so
// each picture is read at most once until reload clears the caches and changes the folder. glyph
// tints the menu bar picture. The everyday glyph falls back to a named symbol, and any other glyph
// falls back to a transparent square. The app icons are rendered at eight square sizes. swatch
// paints a coloured disc with a faint dark edge into an image at a device pixel ratio, and
// swatchIcon puts a 1x and a 2x version into one icon.
constexpr qreal kSwatchInset = 1.5;
constexpr qreal kSwatchEdgeWidth = 0.75;
constexpr qreal kSwatchEdgeOpacity = 0.18;

struct Loaded
{
    QString folder; // empty: the resources folder
    std::map<QString, std::shared_ptr<QSvgRenderer>> renderers; // null entry: tried and missing
    std::map<QString, QIcon> icons; // made once per file; a null icon for a missing file
};

Loaded &loaded()
{
    static Loaded s_loaded;
    return s_loaded;
}

QString pathOf(const QString &file)
{
    const QString &folder = loaded().folder;
    return folder.isEmpty() ? Paths::resource(file) : QDir(folder).filePath(file);
}

// The picture in `file`, or null when it is missing or unreadable (remembered, logged once).
QSvgRenderer *picture(const QString &file)
{
    auto &renderers = loaded().renderers;
    // A remembered null renderer is returned here too, so a missing or unreadable file is neither
    // opened nor logged again.
    if (const auto found = renderers.find(file); found != renderers.end())
        return found->second.get();
    std::shared_ptr<QSvgRenderer> svg;
    const QString path = pathOf(file);
    // Only a regular file is opened: the pictures are drawn at start, and the open of a named pipe would wait
    // for a writer, for ever without one.
    if (QFileInfo(path).isFile()) {
        // The renderer loads the file when it is built; isValid is false when the content does not
        // parse as SVG.
        svg = std::make_shared<QSvgRenderer>(path);
        if (!svg->isValid()) {
            qCWarning(lcApp).noquote() << "Picture" << path << "could not be read";
            svg.reset();
        }
    } else if (QFileInfo::exists(path)) {
        qCWarning(lcApp).noquote() << "Picture" << path << "could not be read";
    }
    // The null from a failed load is stored as well, which is what stops any retry.
    renderers.emplace(file, svg);
    return svg.get();
}

QString fileOf(BrandImages::Glyph glyph)
{
    return glyph == BrandImages::Glyph::Halloween ? QStringLiteral("MenuBarIcon-Halloween.svg")
                                                  : QStringLiteral("MenuBarIcon.svg");
}

const QString &fallbackSymbol()
{
    static const QString s_name = QStringLiteral("cursorarrow.click");
    return s_name;
}

QIcon iconOf(const QString &file)
{
    auto &icons = loaded().icons;
    if (const auto found = icons.find(file); found != icons.end())
        return found->second;
    QIcon icon;
    if (QSvgRenderer *svg = picture(file)) {
        // QIcon chooses among these sizes when asked for one that is not in the list.
        for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            svg->render(&painter, QRectF(0, 0, side, side));
            painter.end();
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    icons.emplace(file, icon);
    return icon;
}

} // namespace

namespace BrandImages {

bool hasGlyph(Glyph glyph)
{
    if (picture(fileOf(glyph)))
        return true;
    // Only the everyday glyph has a fallback symbol, so a missing Halloween file gives false here
    // and glyphForLook then chooses Everyday.
    return glyph == Glyph::Everyday && Icons::exists(fallbackSymbol());
}

Glyph glyphForLook(bool halloween)
{
    return halloween && hasGlyph(Glyph::Halloween) ? Glyph::Halloween : Glyph::Everyday;
}

QImage glyph(Glyph glyph, int pixels, const QColor &color)
{
    if (QSvgRenderer *svg = picture(fileOf(glyph)))
        return Icons::tinted(*svg, pixels, color);
    if (glyph == Glyph::Everyday && Icons::exists(fallbackSymbol()))
        return Icons::pixmap(fallbackSymbol(), pixels, color).toImage();
    // With neither a file nor a symbol, a transparent square of the requested size lets callers
    // lay out and draw as usual.
    QImage empty(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    return empty;
}

QIcon appIcon()
{
    return iconOf(QStringLiteral("AppIcon.svg"));
}

QIcon halloweenAppIcon()
{
    return iconOf(QStringLiteral("AppIcon-Halloween.svg"));
}

QImage swatch(const QColor &colour, qreal diameter, qreal devicePixelRatio)
{
    // Rounds up and is at least 1: a diameter of 12 at ratio 1.5 gives 18 pixels, and a diameter
    // of 0 still gives a 1-pixel image.
    const int pixels = std::max(1, int(std::ceil(diameter * devicePixelRatio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // With the ratio set, the painter works in logical units, so the circle below is measured in
    // terms of diameter and not in pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1.5 inset on each side keeps the 0.75-wide edge stroke inside the image: for a diameter
    // of 20 the circle spans 1.5 to 18.5.
    const QRectF circle(kSwatchInset, kSwatchInset, diameter - 2 * kSwatchInset, diameter - 2 * kSwatchInset);
    QColor edge(Qt::black);
    edge.setAlphaF(kSwatchEdgeOpacity);
    painter.setPen(QPen(edge, kSwatchEdgeWidth));
    painter.setBrush(colour);
    painter.drawEllipse(circle);
    painter.end();
    return image;
}

QIcon swatchIcon(const QColor &colour, qreal diameter)
{
    QIcon icon;
    // The normal and double-density versions let the icon pick the one that matches the screen's
    // scale.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap = QPixmap::fromImage(swatch(colour, diameter, ratio));
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}

void reload(const QString &folder)
{
    // An empty folder switches back to the resources folder; clearing both caches makes every
    // picture and icon load again from the new folder the next time it is asked for.
    loaded().folder = folder;
    loaded().renderers.clear();
    loaded().icons.clear();
}

} // namespace BrandImages
