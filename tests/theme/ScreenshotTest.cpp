// Screenshots of the real widgets in a window on the test desktop's X server, in light and dark: a settings
// group's paddings, heights, corners, rim, divider and tile colour checked at single pixels; the primary
// button's exact height and shade, its press to 0.97 over 0.12 s of virtual time, and no shrinking under
// Reduce Motion; and the whole gallery. Every screenshot is saved to $ZINNET_TEST_ARTIFACTS for people to
// look at. Pixel checks allow two steps per channel for the X server's rounding.
#include "ScreenshotSupport.h"
#include "ThemeTestSupport.h"

#include "theme/IconTile.h"
#include "theme/PrimaryButton.h"
#include "theme/RowDivider.h"
#include "theme/SettingRow.h"
#include "theme/SettingsGroup.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/gallery/GalleryPage.h"

#include <QTest>

namespace {

QColor pixelAt(const QImage &image, QPoint point)
{
    return image.pixelColor(point);
}

struct Extent
{
    int first = -1;
    int last = -1;
    int length() const { return first < 0 ? 0 : last - first + 1; }
};

// The rows of column `x` that the accent capsule covers (blue, not the pale glow or the background).
Extent blueRows(const QImage &image, int x)
{
    Extent extent;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() < 150 && c.blue() > 200) {
            if (extent.first < 0)
                extent.first = y;
            extent.last = y;
        }
    }
    return extent;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    const auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()));
}

} // namespace

class ScreenshotTest : public ThemeFixture
{
};

TEST_F(ScreenshotTest, SettingsGroupHasItsMeasuresAndColours)
{
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        Backdrop window;
        Theme::setColorScheme(&window, scheme);
        auto *group = new SettingsGroup;
        group->setFixedWidth(360);
        auto *volume = new SettingRow(QStringLiteral("speaker.wave.2.fill"), Theme::system(Theme::SystemColor::Pink),
            QStringLiteral("Volume"), {}, new SwitchToggle);
        auto *release = new SettingRow(QStringLiteral("cursorarrow.click.2"), Theme::accent(),
            QStringLiteral("Release sound"), {}, new SwitchToggle);
        group->addRow(volume);
        group->addDivider(RowDivider::kSettingRowInset);
        group->addRow(release);
        window.layout()->addWidget(group);
        const QImage shot = screenshot(window);
        saveArtefact(shot, QStringLiteral("theme-group-%1.png").arg(QLatin1String(schemeName(scheme))));

        // Measures: two 48-point rows around a 1-point divider; tiles 12 in from the side and the top.
        const QPoint box = group->box()->mapTo(&window, QPoint(0, 0));
        ASSERT_EQ(group->box()->size(), QSize(360, 97));
        EXPECT_EQ(volume->height(), 48);
        EXPECT_EQ(release->y(), 49);
        EXPECT_EQ(volume->tile()->geometry(), QRect(12, 12, 24, 24));
        EXPECT_EQ(volume->titleLabel()->x(), 48);
        EXPECT_EQ(volume->trailing()->geometry().right() + 1, 360 - 12);

        // Colours: box over pane, the rim inside the edge, the divider from its inset on, rounded corners.
        const QColor pane = Theme::paneBackground().resolve(scheme);
        const QColor boxFill = over(Theme::box().resolve(scheme), pane);
        const QColor rim = over(Theme::boxStroke().resolve(scheme), boxFill);
        const QColor line = over(Theme::rowDivider().resolve(scheme), boxFill);
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(6, 24)), boxFill));
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(0, 30)), rim));
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(359, 60)), rim));
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(180, 96)), rim));
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(60, 48)), line));
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(30, 48)), boxFill)); // before the 48-point inset
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(30, 47)), boxFill)); // rows touch the divider
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(0, 0)), pane)); // the corner is cut away...
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(1, 1)), pane));
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(5, 5)), boxFill)); // ...by a 10-point radius
        EXPECT_TRUE(sameColor(pixelAt(shot, box + QPoint(359, 96)), pane));
        EXPECT_TRUE(sameColor(pixelAt(shot, box - QPoint(1, 1)), pane));

        // The tile: the tint at the bottom, lighter towards the top, under a white symbol.
        const QPoint tile = volume->tile()->mapTo(&window, QPoint(0, 0));
        const QColor tint = Theme::system(Theme::SystemColor::Pink).resolve(scheme);
        EXPECT_TRUE(sameColor(pixelAt(shot, tile + QPoint(12, 22)), over(tint, boxFill), 4));
        EXPECT_TRUE(sameColor(pixelAt(shot, tile + QPoint(12, 1)),
            over(QColor::fromRgbF(tint.redF(), tint.greenF(), tint.blueF(), 0.88f * 0.98f + 0.02f), boxFill), 6));
        int white = 0;
        for (int y = 6; y < 18; ++y)
            for (int x = 6; x < 18; ++x)
                white += pixelAt(shot, tile + QPoint(x, y)).lightness() > 240 ? 1 : 0;
        EXPECT_GT(white, 12);
    }
}

TEST_F(ScreenshotTest, PrimaryButtonIsThirtySixHighAndGivesWay)
{
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        Appearance::shared().overrideReduceMotion(false);
        Backdrop window;
        Theme::setColorScheme(&window, scheme);
        auto *button = new PrimaryButton(QStringLiteral("Done")); // short: the minimum width holds
        window.layout()->addWidget(button);
        const QImage rest = screenshot(window);
        saveArtefact(rest, QStringLiteral("theme-primary-%1.png").arg(QLatin1String(schemeName(scheme))));

        ASSERT_EQ(button->size(), QSize(112, 36));
        const QPoint origin = button->mapTo(&window, QPoint(0, 0));
        const int column = origin.x() + 16; // in the padding, clear of the label
        const Extent restRows = blueRows(rest, column);
        EXPECT_EQ(restRows.first, origin.y());
        EXPECT_EQ(restRows.length(), 36);

        // The shade runs from the lighter blue at the top to the accent at the bottom.
        const QColor top = PrimaryButton::gradientTop();
        const QColor accent = Theme::accent().resolve(scheme);
        for (const int y : {4, 18, 31})
            EXPECT_TRUE(sameColor(pixelAt(rest, origin + QPoint(16, y)), mix(top, accent, (y + 0.5) / 36.0), 3))
                << "row " << y;
        // The glow spreads below the button without taking layout room.
        EXPECT_FALSE(sameColor(pixelAt(rest, origin + QPoint(56, 38)), Theme::paneBackground().resolve(scheme), 3));

        // Pressed: halfway after 0.06 s, at 0.97 with the shade from 0.12 s on.
        const QPoint centre = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, centre);
        advance(0.06);
        EXPECT_GT(button->currentScale(), 0.97);
        EXPECT_LT(button->currentScale(), 1.0);
        advance(0.07);
        EXPECT_DOUBLE_EQ(button->currentScale(), 0.97);
        const QImage pressed = screenshot(window);
        saveArtefact(pressed, QStringLiteral("theme-primary-pressed-%1.png").arg(QLatin1String(schemeName(scheme))));
        const int pressedLength = blueRows(pressed, column).length();
        EXPECT_GE(pressedLength, 34);
        EXPECT_LE(pressedLength, 35); // 36 × 0.97 = 34.9
        EXPECT_LT(pixelAt(pressed, origin + QPoint(16, 18)).blue(), 232); // the 12 % black shade
        EXPECT_GT(pixelAt(rest, origin + QPoint(16, 18)).blue(), 248);
        QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        advance(0.13);
        EXPECT_EQ(blueRows(screenshot(window), column).length(), 36);

        // Under Reduce Motion the button keeps its size; the shade still shows.
        Appearance::shared().overrideReduceMotion(true);
        QTest::mousePress(button, Qt::LeftButton, {}, centre);
        advance(0.13);
        const QImage still = screenshot(window);
        saveArtefact(
            still, QStringLiteral("theme-primary-pressed-reduce-motion-%1.png").arg(QLatin1String(schemeName(scheme))));
        EXPECT_EQ(blueRows(still, column).length(), 36);
        EXPECT_LT(pixelAt(still, origin + QPoint(16, 18)).blue(), 232);
        QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        advance(0.13);
    }
}

TEST_F(ScreenshotTest, GalleryInBothAppearances)
{
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme));
        GalleryPage page(scheme); // a window of its own: both side by side would not fit the screen
        page.resize(
            page.sizeHint().width(), std::max(page.sizeHint().height(), page.heightForWidth(page.sizeHint().width())));
        const QImage image = screenshot(page);
        saveArtefact(image, QStringLiteral("theme-gallery-%1.png").arg(QLatin1String(schemeName(scheme))));
        EXPECT_TRUE(sameColor(image.pixelColor(2, 2), Theme::paneBackground().resolve(scheme)));
        // Not a blank page: plenty of pixels differ from the background.
        int differing = 0;
        const QColor background = image.pixelColor(2, 2);
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                differing += sameColor(image.pixelColor(x, y), background, 8) ? 0 : 1;
        EXPECT_GT(differing, image.width() * image.height() / 9 / 10);
    }
}
