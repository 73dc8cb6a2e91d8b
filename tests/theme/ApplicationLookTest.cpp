// The application's look on what Qt draws for us, installed as the program installs it: an alert in the light
// and the dark appearance, its background and its explanation in the appearance's colours, following a
// change of appearance while it is open; an alert laid out for reading (the explanation at a reading width in
// a few lines, the theme's warning symbol, a red destructive action, Cancel the default); a tooltip on the
// theme's panel in either appearance.
#include "ThemeTestSupport.h"

#include "theme/AlertBox.h"
#include "theme/ApplicationLook.h"
#include "theme/ThemeStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <algorithm>

namespace {

class ApplicationLookTest : public ThemeFixture
{
protected:
    static void SetUpTestSuite() { ApplicationLook::install(); }
};

// The lightest and the darkest grey level of a picture.
std::pair<int, int> grayRange(const QImage &image)
{
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    }
    return {darkest, lightest};
}

// How many pixels of a picture are clearly red, or clearly orange.
int countPixels(const QImage &image, bool orange)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool reddish = c.alpha() > 128 && c.red() > 180 && c.blue() < 110;
            if (reddish && (orange ? c.green() > 90 : c.green() < 90))
                ++count;
        }
    }
    return count;
}

} // namespace

TEST_F(ApplicationLookTest, AlertIsLaidOutForReading)
{
    const QString explanation = QStringLiteral("Sound, ripple, levels, quiet apps and the shortcut go back to how "
                                               "Zinnet started. Your custom sound files stay.");
    AlertBox box(QStringLiteral("Reset Zinnet\u2019s settings?"), explanation);
    QPushButton *reset = box.addDestructiveButton(QStringLiteral("Reset"));
    QPushButton *cancel = box.addCancelButton(true);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    EXPECT_EQ(box.windowTitle(), QStringLiteral("Reset Zinnet\u2019s settings?"));
    auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->width(), AlertBox::kTextWidth);
    const QFontMetrics metrics(text->font());
    EXPECT_LE(metrics.boundingRect(QRect(0, 0, text->width(), 1000), Qt::TextWordWrap, explanation).height(),
        3 * metrics.lineSpacing())
        << "a few lines, not five short ones";

    EXPECT_TRUE(ThemeStyle::isDestructive(reset));
    // Red letters against the few red fringes of letters drawn with subpixel smoothing.
    const int red = countPixels(reset->grab().toImage(), false);
    const int fringes = countPixels(cancel->grab().toImage(), false);
    EXPECT_GT(red, 4 * fringes + 10) << "the destructive title is red";
    EXPECT_EQ(box.defaultButton(), cancel);
    EXPECT_EQ(box.escapeButton(), cancel);
    EXPECT_GT(countPixels(box.iconPixmap().toImage(), true), 20) << "the theme's orange warning triangle";
}

TEST_F(ApplicationLookTest, AlertFollowsTheAppearance)
{
    AlertBox box(QStringLiteral("Reset Zinnet\u2019s settings?"),
        QStringLiteral("Every setting goes back to how it was when you first opened Zinnet."));
    box.addDestructiveButton(QStringLiteral("Reset"));
    box.addCancelButton(true);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(text, nullptr);

    // Opened in the light look, then switched to the dark one and back while it is open.
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark, ColorScheme::Light}) {
        const bool dark = scheme == ColorScheme::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        Appearance::shared().overrideColorScheme(scheme);
        QCoreApplication::processEvents(); // the new palette reaches open windows as a posted event
        const QImage shot = box.grab().toImage();
        if (const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS"); !folder.isEmpty())
            shot.save(folder + (dark ? QStringLiteral("/alert-dark.png") : QStringLiteral("/alert-light.png")));
        const QImage explanation = text->grab().toImage();
        const auto [darkest, lightest] = grayRange(explanation);
        if (dark) {
            EXPECT_LT(medianGray(shot), 60);
            EXPECT_LT(medianGray(explanation), 60);
            EXPECT_GT(lightest, 190) << "light letters";
        } else {
            EXPECT_GT(medianGray(shot), 220);
            EXPECT_GT(medianGray(explanation), 220);
            EXPECT_LT(darkest, 70) << "dark letters";
        }
    }
}

TEST_F(ApplicationLookTest, TooltipIsTheThemesPanel)
{
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        const bool dark = scheme == ColorScheme::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        Appearance::shared().overrideColorScheme(scheme);
        QCoreApplication::processEvents();
        QToolTip::showText(
            owner.mapToGlobal(QPoint(20, 20)), QStringLiteral("Your own sounds, from Customize."), &owner);
        QWidget *tip = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
                tip = w;
        ASSERT_NE(tip, nullptr);
        const QImage shot = tip->grab().toImage();
        if (const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS"); !folder.isEmpty())
            shot.save(folder + (dark ? QStringLiteral("/tooltip-dark.png") : QStringLiteral("/tooltip-light.png")));
        // Grey, not a tinted (yellow) box: the panel's middle pixel has its three channels alike.
        const QColor middle = shot.pixelColor(shot.width() - 3, shot.height() / 2);
        const auto [low, high] = std::minmax({middle.red(), middle.green(), middle.blue()});
        EXPECT_LE(high - low, 8) << middle.name().toStdString();
        if (dark) {
            EXPECT_LT(medianGray(shot), 70);
        } else {
            EXPECT_GT(medianGray(shot), 220);
        }
        QToolTip::hideText();
        QCoreApplication::processEvents();
    }
}
