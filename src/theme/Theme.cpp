// Theme.cpp: the theme's constants, each a function-local static built on first use.
#include "theme/Theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The name of the dynamic property that setColorScheme writes and colorScheme looks for on a
// widget and its ancestors; a widget without it follows its parent.
constexpr auto kSchemeProperty = "zinnetColorScheme";

QColor white(qreal alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor black(qreal alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

// Every widget repaints when the desktop switches between light and dark, so that colours resolved in paint
// events take their other form at once.
void repaintOnAppearanceChange()
{
    // The connection is made at most once. `connected` is set only after the QApplication check
    // passes, so a call made before a QApplication exists still connects on a later call.
    static bool connected = false;
    if (connected || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    connected = true;
    // qApp is the connection's context, so the connection ends with the application object.
    QObject::connect(&Appearance::shared(), &Appearance::colorSchemeChanged, qApp, [] {
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget *widget : widgets)
            widget->update();
    });
}

// `font` at `scale` of its size, whether its size is set in points or in pixels.
QFont scaledFont(const QFont &font, qreal scale)
{
    QFont f = font;
    // pointSizeF() is -1 when the size is set in pixels, which sends such fonts to the pixel
    // branch. A font with neither size set comes back unchanged.
    if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    return f;
}

// Shrunk sizes step by this fraction of the full size: few enough distinct sizes that the font engines Qt keeps
// for them stay few, fine enough that the shrinking is not visible as a jump.
constexpr qreal kScaleStep = 0.02;

} // namespace

namespace Theme {

const QColor &accentNS()
{
    // Each function-local static is built on the first call, with thread-safe initialisation, and
    // lives to program exit, so callers may keep the returned reference.
    static const QColor c(0x2F, 0x6B, 0xFF);
    return c;
}

const DynamicColor &accent()
{
    // Built from accentNS, so the plain and dynamic accents cannot drift apart.
    static const DynamicColor c(accentNS());
    return c;
}

const DynamicColor &orange()
{
    static const DynamicColor c(QColor(0xFF, 0x7A, 0x45));
    return c;
}

const DynamicColor &zest()
{
    static const DynamicColor c(QColor(0xD4, 0xF5, 0x3C));
    return c;
}

const DynamicColor &green()
{
    // Returns the same object as system(SystemColor::Green), not a copy.
    return system(SystemColor::Green);
}

DynamicColor dynamic(const QColor &light, const QColor &dark)
{
    return {light, dark};
}

QColor mix(const QColor &from, const QColor &to, double t)
{
    // Clamped, so a spring at t = 1.1 yields `to` and never passes it.
    t = std::clamp(t, 0.0, 1.0);
    // Each channel, alpha included, is interpolated without premultiplying. From alpha 0 to alpha
    // 1 at t = 0.25, alpha comes out as 0.25.
    const auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
        lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

const DynamicColor &accentSoft()
{
    // The dark form is the accent at 20% alpha. It is built in an immediately invoked lambda so
    // that the static can stay const.
    static const DynamicColor c = dynamic(QColor(0xE6, 0xED, 0xFF), [] {
        QColor soft = accentNS();
        soft.setAlphaF(0.2f);
        return soft;
    }());
    return c;
}

const DynamicColor &box()
{
    static const DynamicColor c = dynamic(white(1), white(0.055));
    return c;
}

const DynamicColor &boxStroke()
{
    static const DynamicColor c = dynamic(black(0.07), white(0.075));
    return c;
}

const DynamicColor &rowDivider()
{
    static const DynamicColor c = dynamic(black(0.07), white(0.07));
    return c;
}

const DynamicColor &paneBackground()
{
    static const DynamicColor c
        = dynamic(QColor::fromRgbF(0.965f, 0.962f, 0.955f), QColor::fromRgbF(0.118f, 0.118f, 0.13f));
    return c;
}

const DynamicColor &paper()
{
    static const DynamicColor c = dynamic(QColor(0xF4, 0xF2, 0xEE), QColor(0x1C, 0x1C, 0x20));
    return c;
}

const DynamicColor &padFill()
{
    static const DynamicColor c = dynamic(white(0.78), white(0.045));
    return c;
}

const DynamicColor &padDot()
{
    static const DynamicColor c = dynamic(black(0.13), white(0.12));
    return c;
}

const DynamicColor &text(TextRole role)
{
    static const DynamicColor primary = dynamic(black(0.85), white(0.85));
    static const DynamicColor secondary = dynamic(black(0.5), white(0.55));
    static const DynamicColor tertiary = dynamic(black(0.26), white(0.25));
    // All three role statics are built on the first call of text(), whichever role is asked for.
    switch (role) {
    case TextRole::Secondary:
        return secondary;
    case TextRole::Tertiary:
        return tertiary;
    // Primary, and any value outside the enum, falls through to the shared return below.
    case TextRole::Primary:
        break;
    }
    return primary;
}

const DynamicColor &system(SystemColor color)
{
    static const DynamicColor red = dynamic(QColor(255, 59, 48), QColor(255, 69, 58));
    static const DynamicColor blue = dynamic(QColor(0, 122, 255), QColor(10, 132, 255));
    static const DynamicColor green = dynamic(QColor(52, 199, 89), QColor(48, 209, 88));
    static const DynamicColor gray = dynamic(QColor(142, 142, 147), QColor(152, 152, 157));
    static const DynamicColor teal = dynamic(QColor(48, 176, 199), QColor(64, 200, 224));
    static const DynamicColor pink = dynamic(QColor(255, 45, 85), QColor(255, 55, 95));
    static const DynamicColor purple = dynamic(QColor(175, 82, 222), QColor(191, 90, 242));
    static const DynamicColor yellow = dynamic(QColor(255, 204, 0), QColor(255, 214, 10));
    static const DynamicColor indigo = dynamic(QColor(88, 86, 214), QColor(94, 92, 230));
    switch (color) {
    case SystemColor::Red:
        return red;
    case SystemColor::Blue:
        return blue;
    case SystemColor::Green:
        return green;
    case SystemColor::Gray:
        return gray;
    case SystemColor::Teal:
        return teal;
    case SystemColor::Pink:
        return pink;
    case SystemColor::Purple:
        return purple;
    case SystemColor::Yellow:
        return yellow;
    case SystemColor::Indigo:
        return indigo;
    }
    // Reached only for a value outside the enum; such a value gets gray.
    return gray;
}

const Motion &selectSpring()
{
    // Each motion is built once, like the colours, so every view animating the same role shares
    // one object.
    static const Motion m = Motion::spring(0.3, 0.6);
    return m;
}

const Motion &segmentSpring()
{
    static const Motion m = Motion::spring(0.25, 0.7);
    return m;
}

const Motion &chipSpring()
{
    static const Motion m = Motion::spring(0.28, 0.55);
    return m;
}

const Motion &stepSpring()
{
    static const Motion m = Motion::spring(0.35, 0.8);
    return m;
}

const Motion &press()
{
    static const Motion m = Motion::easeOut(0.12);
    return m;
}

const Motion &hover()
{
    static const Motion m = Motion::easeOut(0.15);
    return m;
}

qreal pointsForPixels(qreal pixels)
{
    // Without a GUI application or a primary screen, 96 dpi is assumed. 13 px gives 13 × 72 / 96 =
    // 9.75 pt at 96 dpi and 7.8 pt at 120 dpi.
    qreal dpi = 96;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // A logical DPI of zero or below also falls back to 96 instead of dividing by it.
    return pixels * 72.0 / (dpi > 0 ? dpi : 96);
}

QFont font(qreal size, QFont::Weight weight)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Setting the size in points computed from pixels keeps designed sizes the same on screens
    // with different logical DPI.
    f.setPointSizeF(pointsForPixels(size));
    f.setWeight(weight);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

FittedText fitText(const QString &text, const QFont &font, qreal width, qreal minimumScale, Qt::TextElideMode elide)
{
    // A hair of slack so that a text measured exactly at the width it was laid out for is not cut.
    const qreal room = std::max<qreal>(width, 0) + 0.01;
    // Empty text has an advance of 0, which always fits and returns the font at scale 1. A
    // negative width counts as 0.
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= room)
        return {font, text, 1};
    // A minimumScale of 1 or more becomes 1, which skips shrinking. One of 0 or less becomes 0.01.
    const qreal floor = std::clamp<qreal>(minimumScale, 0.01, 1);
    if (floor < 1 && natural > 0) {
        // The advance grows nearly in proportion to the size; hinting can make it a little wider, so step down
        // from the proportional guess until the text fits.
        qreal scale = std::floor(room / natural / kScaleStep) * kScaleStep;
        // Example: room 100.01, natural 125, floor 0.7. The guess is floor(40.004) × 0.02 = 0.8,
        // so the loop tries 0.8, 0.78, … 0.72. The loop stops before testing the floor itself; the
        // code below does that.
        for (scale = std::max(scale, floor); scale > floor; scale = std::max(floor, scale - kScaleStep)) {
            const QFont shrunk = scaledFont(font, scale);
            if (QFontMetricsF(shrunk).horizontalAdvance(text) <= room)
                return {shrunk, text, scale};
        }
    }
    // At the floor the text is either returned whole or elided to the room. The reported scale is
    // the floor in both cases.
    const QFont smallest = scaledFont(font, floor);
    const QFontMetricsF metrics(smallest);
    if (metrics.horizontalAdvance(text) <= room)
        return {smallest, text, floor};
    return {smallest, metrics.elidedText(text, elide, room), floor};
}

void drawFittedText(QPainter &painter, const QRectF &area, Qt::Alignment alignment, const QString &text,
    const QFont &font, qreal minimumScale)
{
    // The text is fitted with the default right elision. save/restore keeps the caller's painter
    // font. TextSingleLine keeps line breaks from wrapping the text.
    const FittedText fitted = fitText(text, font, area.width(), minimumScale);
    painter.save();
    painter.setFont(fitted.font);
    painter.drawText(area, int(alignment) | Qt::TextSingleLine, fitted.text);
    painter.restore();
}

ColorScheme colorScheme(const QWidget *widget)
{
    // The first call installs the repaint hook.
    repaintOnAppearanceChange();
    // The nearest widget carrying the property wins. A null widget skips the loop and gets the
    // desktop's appearance.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant scheme = w->property(kSchemeProperty);
        if (scheme.isValid())
            return ColorScheme(scheme.toInt());
    }
    return Appearance::shared().colorScheme();
}

void setColorScheme(QWidget *widget, std::optional<ColorScheme> scheme)
{
    // nullopt stores an invalid QVariant, which removes the dynamic property, so lookups go on to
    // the ancestors.
    widget->setProperty(kSchemeProperty, scheme ? QVariant(int(*scheme)) : QVariant());
    widget->update();
    // findChildren searches recursively. Every descendant is repainted because each one resolves
    // its appearance through this widget.
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->update();
}

bool reduceMotion()
{
    return Appearance::shared().reduceMotion();
}

} // namespace Theme
