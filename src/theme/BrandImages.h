// BrandImages.h: Zinnet's own pictures: the tray glyphs (everyday and Halloween), the application icons and the
// round colour swatches of the sound menu. Loaded from the resources folder on first use and kept; a missing
// file never fails: the everyday glyph falls back to the "cursorarrow.click" symbol (else nothing), the
// Halloween pictures are simply absent. Main thread only.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

namespace BrandImages {

// The two tray glyphs: single-colour drawings tinted when they are painted, as the symbols are.
enum class Glyph {
    Everyday, // "MenuBarIcon.svg"
    Halloween, // "MenuBarIcon-Halloween.svg"
};

// Whether the glyph can be drawn. The everyday one answers false only when neither its file nor the fallback
// symbol could be read (it then draws nothing).
bool hasGlyph(Glyph glyph);
// The glyph for the current look: the Halloween glyph while `halloween` and that picture exists, otherwise
// the everyday glyph. Every picture of the tray follows this rule.
Glyph glyphForLook(bool halloween);
// The glyph `pixels` square in `color`; a transparent image when it cannot be drawn.
QImage glyph(Glyph glyph, int pixels, const QColor &color);

// The application's own icon ("AppIcon.svg"); a null icon when the file is missing.
QIcon appIcon();
// The October application icon ("AppIcon-Halloween.svg"); a null icon when the file is missing.
QIcon halloweenAppIcon();

// A round swatch, `diameter` device-independent pixels square at this pixel ratio: a circle inset by 1.5 on
// every side, filled with `colour` and edged with black at 18 % opacity, 0.75 wide.
QImage swatch(const QColor &colour, qreal diameter, qreal devicePixelRatio = 1);
// The swatch as an icon for menu items, at 1x and 2x.
QIcon swatchIcon(const QColor &colour, qreal diameter);

// Forgets everything loaded and reads the pictures from `folder` from now on (the resources folder when
// empty). Tests use it to run without some of the files.
void reload(const QString &folder = QString());

} // namespace BrandImages
