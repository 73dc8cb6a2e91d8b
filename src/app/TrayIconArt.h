// TrayIconArt.h: the pictures of the tray icon. A tray shows a square picture and nothing beside it, so what
// another desktop writes next to its status icon goes into the picture here: today's count as a short line
// under a smaller glyph. The other states are the glyph in the colour that reads on the tray (the one it
// publishes, or the text colour for its background's lightness, else the appearance's text colour with a rim
// of the opposite lightness), dimmed while the clicks are off or can't be heard, highlighted while it
// flashes, and the red recording symbol. Stateless; main thread only.
#pragma once

#include "platform/Appearance.h"
#include "theme/BrandImages.h"

#include <QIcon>
#include <QImage>
#include <QString>

struct TrayIconLook
{
    enum class Kind {
        Glyph, // the everyday or seasonal glyph, with the count when one is given
        Recording, // the red recording symbol
    };

    Kind kind = Kind::Glyph;
    BrandImages::Glyph glyph = BrandImages::Glyph::Everyday;
    ColorScheme scheme = ColorScheme::Light;
    QColor ink; // the glyph's colour where the tray says what reads on it; invalid: the scheme's text colour
    bool outlined = false; // a rim of the opposite lightness around the glyph, for a tray of unknown colour
    bool symbolic = false; // the plain glyph also names the installed symbolic icon (trays drawn from D-Bus)
    bool dimmed = false; // drawn in the faint colour of disabled things
    bool highlighted = false; // a soft rounded backdrop, as a pressed status icon has
    QString count; // drawn under the glyph when not empty

    friend bool operator==(const TrayIconLook &, const TrayIconLook &) = default;
};

namespace TrayIconArt {

// The sizes a tray may ask for; the icon holds a picture for each.
inline constexpr int kSizes[] = {16, 20, 22, 24, 32, 40, 48, 64};

// The name of the symbolic icon (a single-colour glyph that a desktop panel tints) installed in the hicolor
// icon theme, for trays drawn from D-Bus.
inline const QString kSymbolicName = QStringLiteral("app.zinnet.Zinnet-symbolic");

// One picture, `pixels` square.
QImage render(const TrayIconLook &look, int pixels);
// Every size of the look as one icon. A symbolic look with the plain glyph also carries the symbolic icon's
// name, which trays drawn from D-Bus prefer to the pictures and tint to suit their panel.
QIcon icon(const TrayIconLook &look);
// Whether the look is the plain glyph that the symbolic icon stands for.
bool hasSymbolicForm(const TrayIconLook &look);

} // namespace TrayIconArt
