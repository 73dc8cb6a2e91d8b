// The palette: every colour's light and dark form, resolution for light, dark and an appearance that is
// neither (light), the per-window appearance override, repainting when the desktop switches, and the font
// helper's points-to-pixels, and one-line texts that shrink before they elide.
#include "ThemeTestSupport.h"

#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {

struct ColorCase
{
    const char *name;
    // Refers to the colour under test; its light and dark forms are compared with the two colours
    // that follow.
    const DynamicColor &color;
    QColor light;
    QColor dark;
};

// Alpha is given as a fraction and defaults to opaque.
QColor rgba(int r, int g, int b, double a = 1)
{
    QColor c(r, g, b);
    c.setAlphaF(float(a));
    return c;
}

// Records the box colour it resolves each time it paints.
class Probe : public QWidget
{
public:
    QColor lastBox;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        // Resolved through the widget, so the colour follows the appearance of the widget's
        // window.
        lastBox = Theme::box().resolve(this);
        QPainter(this).fillRect(rect(), lastBox);
    }
};

} // namespace

TEST(Theme, ColoursHaveTheirLightAndDarkForms)
{
    const ColorCase cases[] = {
        {"accent", Theme::accent(), rgba(47, 107, 255), rgba(47, 107, 255)},
        {"orange", Theme::orange(), rgba(255, 122, 69), rgba(255, 122, 69)},
        {"zest", Theme::zest(), rgba(212, 245, 60), rgba(212, 245, 60)},
        {"accentSoft", Theme::accentSoft(), rgba(230, 237, 255), rgba(47, 107, 255, 0.2)},
        {"box", Theme::box(), rgba(255, 255, 255), rgba(255, 255, 255, 0.055)},
        {"boxStroke", Theme::boxStroke(), rgba(0, 0, 0, 0.07), rgba(255, 255, 255, 0.075)},
        {"rowDivider", Theme::rowDivider(), rgba(0, 0, 0, 0.07), rgba(255, 255, 255, 0.07)},
        {"paper", Theme::paper(), rgba(244, 242, 238), rgba(28, 28, 32)},
        {"padFill", Theme::padFill(), rgba(255, 255, 255, 0.78), rgba(255, 255, 255, 0.045)},
        {"padDot", Theme::padDot(), rgba(0, 0, 0, 0.13), rgba(255, 255, 255, 0.12)},
    };
    for (const ColorCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &[actual, expected] :
            {std::pair {c.color.light(), c.light}, std::pair {c.color.dark(), c.dark}}) {
            // rgb() leaves out alpha, so alpha is compared on its own with a small tolerance for
            // its stored precision.
            EXPECT_EQ(actual.rgb(), expected.rgb());
            EXPECT_NEAR(actual.alphaF(), expected.alphaF(), 1e-4);
        }
    }
    // The hexadecimal form of the accent's 47, 107, 255.
    EXPECT_EQ(Theme::accentNS(), QColor(0x2F, 0x6B, 0xFF));
    // The pane background is those decimals exactly, not whole 8-bit steps.
    const QColor pane = Theme::paneBackground().light();
    // Whole 8-bit steps lie about 0.0039 apart, so a 1e-4 tolerance only passes these exact
    // decimals.
    EXPECT_NEAR(pane.redF(), 0.965, 1e-4);
    EXPECT_NEAR(pane.greenF(), 0.962, 1e-4);
    EXPECT_NEAR(pane.blueF(), 0.955, 1e-4);
    const QColor paneDark = Theme::paneBackground().dark();
    EXPECT_NEAR(paneDark.redF(), 0.118, 1e-4);
    EXPECT_NEAR(paneDark.blueF(), 0.13, 1e-4);
    // The system green follows the appearance by itself.
    EXPECT_NE(Theme::green().light(), Theme::green().dark());
}

TEST(Theme, DynamicColoursResolvePerAppearance)
{
    const DynamicColor color = Theme::dynamic(Qt::white, Qt::black);
    EXPECT_EQ(color.resolve(ColorScheme::Light), QColor(Qt::white));
    EXPECT_EQ(color.resolve(ColorScheme::Dark), QColor(Qt::black));
    EXPECT_EQ(color.resolve(ColorScheme::Unknown), QColor(Qt::white)); // neither light nor dark: the light form

    EXPECT_EQ(Theme::box().resolve(ColorScheme::Dark), rgba(255, 255, 255, 0.055));
    EXPECT_EQ(Theme::box().resolve(ColorScheme::Light), rgba(255, 255, 255));
    EXPECT_EQ(Theme::box().resolve(ColorScheme::Unknown), rgba(255, 255, 255));
    // The resolved alpha is 0.085, not 0.1, so withOpacity does not simply replace the colour's
    // own alpha.
    EXPECT_NEAR(Theme::primary().withOpacity(0.1).resolve(ColorScheme::Light).alphaF(), 0.085, 1e-3);
}

class ThemeAppearance : public ThemeFixture
{
};

TEST_F(ThemeAppearance, WidgetsResolveInTheirWindowsAppearance)
{
    QWidget window;
    auto *group = new QWidget(&window);
    auto *row = new QWidget(group);
    // With no override anywhere, and for no widget at all, the light appearance applies.
    EXPECT_EQ(Theme::colorScheme(row), ColorScheme::Light);
    EXPECT_EQ(Theme::colorScheme(nullptr), ColorScheme::Light);

    // An override set on the window reaches its grandchild.
    Theme::setColorScheme(&window, ColorScheme::Dark);
    EXPECT_EQ(Theme::colorScheme(row), ColorScheme::Dark);
    EXPECT_EQ(Theme::box().resolve(row), rgba(255, 255, 255, 0.055));

    Theme::setColorScheme(group, ColorScheme::Light); // the nearest override wins
    EXPECT_EQ(Theme::colorScheme(row), ColorScheme::Light);
    // Removing the group's override lets the window's dark override show through again.
    Theme::setColorScheme(group, std::nullopt);
    EXPECT_EQ(Theme::colorScheme(row), ColorScheme::Dark);
    Theme::setColorScheme(&window, ColorScheme::Unknown);
    // An Unknown override resolves to the light forms.
    EXPECT_EQ(Theme::box().resolve(row), rgba(255, 255, 255));
}

TEST_F(ThemeAppearance, SwitchingTheDesktopRepaintsOpenWindows)
{
    Probe probe;
    probe.resize(40, 40);
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    // Delivers the first paint so lastBox holds a value before the switch.
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.lastBox, rgba(255, 255, 255));

    const int before = probe.paints;
    Appearance::shared().overrideColorScheme(ColorScheme::Dark);
    QCoreApplication::processEvents();
    // The probe repainted without anyone calling update on it.
    EXPECT_GT(probe.paints, before);
    EXPECT_EQ(probe.lastBox, rgba(255, 255, 255, 0.055));
}

TEST(Theme, FontsAreDesignedPointsAsPixels)
{
    for (const qreal size : {10.5, 11.0, 11.5, 12.5, 13.0, 14.0, 19.0}) {
        SCOPED_TRACE(size);
        const QFont font = Theme::font(size, QFont::DemiBold);
        QWidget widget;
        // Point size times logical DPI over 72 gives pixels. At 96 DPI, for example, a 13 would be
        // set as 9.75 points and render at 13 pixels.
        const qreal pixels = font.pointSizeF() * widget.logicalDpiY() / 72.0;
        EXPECT_NEAR(pixels, size, 1e-6);
        EXPECT_EQ(font.weight(), QFont::DemiBold);
    }
    EXPECT_EQ(QFontInfo(Theme::font(13)).pixelSize(), 13);
}

// One-line texts shrink only as far as they must, never below their factor, and elide past it; labels and
// painted texts fit the same way.
TEST(Theme, OneLineTextsShrinkBeforeTheyElide)
{
    const QString text = QStringLiteral("Minimal and quiet");
    QFont pixelFont = Theme::font(13);
    // A pixel-sized font reports a point size of -1, which is why the size is read as pixels
    // further down.
    pixelFont.setPixelSize(20);
    struct Case
    {
        const char *name;
        QFont font;
        qreal widthFraction; // of the text's natural width
        qreal factor;
        bool shrinks;
        bool elides;
    };
    // A 0.9 width with a 0.8 factor shrinks without eliding; 0.5 falls below the factor and
    // elides; a factor of 1 forbids shrinking, so 0.9 elides.
    const Case cases[] = {
        {"fits", Theme::font(11.5, QFont::DemiBold), 1.0, 0.8, false, false},
        {"a little too wide", Theme::font(11.5, QFont::DemiBold), 0.9, 0.8, true, false},
        {"far too wide", Theme::font(11.5, QFont::DemiBold), 0.5, 0.8, true, true},
        {"no shrinking allowed", Theme::font(11.5, QFont::DemiBold), 0.9, 1.0, false, true},
        {"pixel-sized font", pixelFont, 0.9, 0.8, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qreal natural = QFontMetricsF(c.font).horizontalAdvance(text);
        const qreal width = natural * c.widthFraction;
        const Theme::FittedText fitted = Theme::fitText(text, c.font, width, c.factor);
        // The 0.01 allows for floating-point error in the measured width.
        EXPECT_LE(QFontMetricsF(fitted.font).horizontalAdvance(fitted.text), width + 0.01);
        // The text changes only when it is elided.
        EXPECT_EQ(fitted.text != text, c.elides) << fitted.text.toStdString();
        if (c.elides) {
            EXPECT_TRUE(fitted.text.endsWith(QStringLiteral("…")));
        }
        EXPECT_GE(fitted.scale, c.factor - 1e-9);
        if (!c.shrinks) {
            EXPECT_EQ(fitted.scale, 1);
            EXPECT_EQ(fitted.font, c.font);
            continue;
        }
        const qreal size = c.font.pointSizeF() > 0 ? c.font.pointSizeF() : c.font.pixelSize();
        const qreal shrunk = c.font.pointSizeF() > 0 ? fitted.font.pointSizeF() : fitted.font.pixelSize();
        EXPECT_LT(shrunk, size);
        // Font sizes are rounded, so the size ratio only roughly matches the reported scale.
        EXPECT_NEAR(shrunk / size, fitted.scale, 0.03);
        // Only as far as it must: close to the proportional size, not straight down to the factor.
        if (!c.elides) {
            // For a 0.9 width the scale must exceed 0.84, well above the 0.8 factor.
            EXPECT_GT(fitted.scale, c.widthFraction - 0.06);
        }
    }
    // Empty text with zero width stays empty rather than becoming an ellipsis.
    EXPECT_EQ(Theme::fitText(QString(), Theme::font(12), 0, 0.8).text, QString());
}

TEST(Theme, LabelsShrinkToTheirFactorBeforeEliding)
{
    const QString text = QStringLiteral("Mechanical");
    TextLabel label(text, Theme::font(11.5, QFont::DemiBold), Theme::primary());
    label.setShrinkFactor(0.8);
    const int natural = label.sizeHint().width();

    label.resize(natural, label.sizeHint().height());
    EXPECT_EQ(label.fitted().text, text);
    EXPECT_EQ(label.fitted().scale, 1);

    // 0.88 of the natural width is above the 0.8 factor, so the text fits by shrinking alone.
    label.resize(int(natural * 0.88), label.height());
    EXPECT_EQ(label.fitted().text, text);
    EXPECT_LT(label.fitted().font.pointSizeF(), label.font().pointSizeF());

    label.resize(natural / 2, label.height());
    EXPECT_TRUE(label.fitted().text.endsWith(QStringLiteral("…")));
    // Half the width would need less than 0.8, so the font stops at the factor and the text is
    // elided.
    EXPECT_DOUBLE_EQ(label.fitted().scale, 0.8);

    label.setShrinkFactor(1); // a plain label elides at once
    label.resize(int(natural * 0.88), label.height());
    EXPECT_TRUE(label.fitted().text.endsWith(QStringLiteral("…")));
    // The label's minimum width is below half its natural width, so a layout can squeeze it and it
    // elides.
    EXPECT_LT(label.minimumSizeHint().width(), natural / 2);
}
