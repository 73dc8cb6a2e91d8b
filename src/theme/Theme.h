// Theme.h: the one palette, type scale and motion vocabulary of every window. Views read a named member here
// instead of writing a colour, size or timing of a shared role; colours are DynamicColors resolved when drawn,
// so every window repaints in the other variant when the appearance changes. Every member is built once, on
// first use. Main thread only (colours and motions may be read from any thread once built).
#pragma once

#include "platform/Appearance.h"
#include "theme/DynamicColor.h"
#include "theme/Motion.h"

#include <QFont>
#include <QString>

#include <optional>

class QPainter;
class QRectF;
class QWidget;

namespace Theme {

// Colours. accentNS is the plain-colour form of the accent for code that needs a QColor.
const QColor &accentNS();
const DynamicColor &accent(); // selected and active states, primary buttons
const DynamicColor &orange(); // warnings, right-button touches on the try pad
const DynamicColor &zest(); // touches of the other buttons on the try pad
const DynamicColor &green(); // positive states (the system green)
const DynamicColor &accentSoft(); // soft fill behind a selected or active item
const DynamicColor &box(); // fill of grouped boxes, cards and secondary buttons
const DynamicColor &boxStroke(); // 1-pt rims of boxes, cards and secondary buttons
const DynamicColor &rowDivider(); // hairlines between rows and between panes
const DynamicColor &paneBackground(); // settings and recordings windows, the statistics share image
const DynamicColor &paper(); // the tour and the what's-new window
const DynamicColor &padFill(); // surface of the try-it pads and the rhythm recorder
const DynamicColor &padDot(); // dots of the try pad's grid

// A colour with a light and a dark form.
DynamicColor dynamic(const QColor &light, const QColor &dark);
// The colour `t` of the way (clamped to 0...1: springs overshoot) from `from` to `to`, alpha included.
QColor mix(const QColor &from, const QColor &to, double t);

// Text styles: primary labels, secondary (subtitles, details) and tertiary (fine print).
enum class TextRole {
    Primary,
    Secondary,
    Tertiary,
};
const DynamicColor &text(TextRole role);
// The primary colour, also used at low opacity for shades and tracks.
inline const DynamicColor &primary()
{
    return text(TextRole::Primary);
}

// The desktop's named colours that views ask for besides the theme's own.
enum class SystemColor {
    Red,
    Blue,
    Green,
    Gray,
    Teal,
    Pink,
    Purple,
    Yellow,
    Indigo,
};
const DynamicColor &system(SystemColor color);

// Motion.
const Motion &selectSpring(); // a change of selection: sound cards, presets, the recorder bar's choices
const Motion &segmentSpring(); // sliding pills of segmented headers
const Motion &chipSpring(); // heard chips, the click-shortcut section and the tour
const Motion &stepSpring(); // the tour's step changes
const Motion &press(); // pressed states of buttons and cards: ease-out, 0.12 s
const Motion &hover(); // hover highlights: ease-out, 0.15 s

// Type. Sizes are designed points, one device-independent pixel each: the desktop's sans font at that many
// pixels, whatever the screen's logical DPI.
QFont font(qreal size, QFont::Weight weight = QFont::Normal);
// The font point size that renders `pixels` device-independent pixels high on this desktop.
qreal pointsForPixels(qreal pixels);

// One line of text fitted to a width: the font shrunk only as far as needed, never below `minimumScale` of its
// size, and only when even that is too wide, the text elided with "…" at the smallest size. A minimumScale of 1
// (or more) never shrinks. Labels (TextLabel) and painted texts fit their one-line texts through this.
struct FittedText
{
    QFont font; // the font to draw with
    QString text; // the whole text, or its elided form
    qreal scale = 1; // the font's size against the one asked for
};
FittedText fitText(
    const QString &text, const QFont &font, qreal width, qreal minimumScale, Qt::TextElideMode elide = Qt::ElideRight);
// Draws `text` on one line in `area` with the painter's pen, fitted to the area's width as fitText does.
void drawFittedText(QPainter &painter, const QRectF &area, Qt::Alignment alignment, const QString &text,
    const QFont &font, qreal minimumScale);

// The appearance `widget` is drawn in: the nearest override set on it or an ancestor with setColorScheme,
// else the desktop's (Appearance). Null means the desktop's. The first call also makes every widget repaint
// whenever the desktop's appearance changes.
ColorScheme colorScheme(const QWidget *widget);
// Draw `widget` and its children in this appearance (nullopt: follow the parent again) and repaint them.
void setColorScheme(QWidget *widget, std::optional<ColorScheme> scheme);
// Whether views should keep still: the desktop's Reduce Motion setting (Appearance).
bool reduceMotion();

} // namespace Theme
