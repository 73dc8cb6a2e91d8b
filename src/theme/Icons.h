// Icons.h: the program's symbol images, looked up by their symbol names ("speaker.wave.2.fill") among the
// SVG files in <resources>/icons and tinted when painted. A name without a file draws nothing, so a missing
// symbol leaves its place empty instead of failing. Main thread only.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class QSvgRenderer;

namespace Icons {

// Whether the set has a symbol of this name.
bool exists(const QString &name);
// Every symbol name in the set, sorted.
QStringList names();
// The file of a symbol (which may not exist).
QString filePath(const QString &name);

// The side of the square a symbol takes beside text of this font size (designed points): symbols stand a
// little taller than the letters they sit with.
qreal sideForFontSize(qreal fontSize);

// The symbol `name` in `color`, `side` device-independent pixels square, at this device pixel ratio; a null
// pixmap when the set has no such symbol. Rendered images are cached.
QPixmap pixmap(const QString &name, qreal side, const QColor &color, qreal devicePixelRatio = 1);
// Paints the symbol centred in `rect`, as large as fits, in `color`, at the painter's device pixel ratio.
void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color);
// `svg` drawn `pixels` square and filled with `color` wherever it covers: how every symbol is tinted, also
// used for images outside the set (the tray glyphs).
QImage tinted(QSvgRenderer &svg, int pixels, const QColor &color);
// An icon for menus and the tray: the symbol in `color` at the usual menu sizes.
QIcon icon(const QString &name, const QColor &color);

} // namespace Icons
