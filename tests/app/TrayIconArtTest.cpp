// The tray icon's pictures: the glyph in the appearance's text colour, fainter when dimmed, a backdrop when
// highlighted, the count under a smaller glyph, the red recording symbol, and a picture for every tray size.
// Saved as test artefacts for people to look at.
#include "app/TrayIconArt.h"
#include "theme/Theme.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Per-image tallies that let the state test tell renders apart by how much is drawn and where,
// without comparing exact pixels.
struct Coverage
{
    double alpha = 0; // summed alpha of every pixel, 0...1 each
    int redPixels = 0;
    int lowerHalf = 0; // covered pixels in the lower half
};

// Walks every pixel once; a fully opaque 22×22 render would give alpha 484, so the thresholds
// below are fractions of that.
Coverage measure(const QImage &image)
{
    Coverage c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            c.alpha += p.alphaF();
            // Counts only strongly opaque pixels that are clearly red (red over 200, green and
            // blue under 120), so the recording symbol scores and the plain glyph is expected to
            // score none.
            if (p.alpha() > 200 && p.red() > 200 && p.green() < 120 && p.blue() < 120)
                ++c.redPixels;
            // For a 22-pixel render, height/2 is 11, so rows 11 to 21 count; alpha above 128
            // ignores faint antialiased edges.
            if (p.alpha() > 128 && y >= image.height() / 2)
                ++c.lowerHalf;
        }
    }
    return c;
}

// Lays the looks out in 72-pixel columns, light row above dark, each cell holding a 40-pixel
// render at +4 and a 22-pixel one at +46 (46+22 = 68, inside the cell).
void saveArtefact(const QList<TrayIconLook> &looks, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    // Without the folder set, nothing is painted or saved.
    if (folder.isEmpty())
        return;
    QImage sheet(looks.size() * 72, 2 * 72, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sheet);
    for (int row = 0; row < 2; ++row) {
        const ColorScheme scheme = row == 0 ? ColorScheme::Light : ColorScheme::Dark;
        // Each row gets a tray-like backdrop for its scheme, so the glyph's colour can be judged
        // against it.
        painter.fillRect(0, row * 72, sheet.width(), 72,
            scheme == ColorScheme::Light ? QColor(0xEC, 0xEC, 0xEC) : QColor(0x1E, 0x1E, 0x1E));
        for (int i = 0; i < looks.size(); ++i) {
            // A copy, so setting the scheme leaves the caller's list unchanged.
            TrayIconLook look = looks[i];
            look.scheme = scheme;
            painter.drawImage(i * 72 + 4, row * 72 + 4, TrayIconArt::render(look, 40));
            painter.drawImage(i * 72 + 46, row * 72 + 4, TrayIconArt::render(look, 22));
        }
    }
    painter.end();
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet.save(QDir(folder).filePath(name)));
}

} // namespace

// Each look differs from the plain one in a single field, so every difference below comes from
// that field alone.
TEST(TrayIconArt, EveryStateLooksDifferent)
{
    TrayIconLook plain;
    TrayIconLook dimmed = plain;
    dimmed.dimmed = true;
    TrayIconLook counted = plain;
    counted.count = QStringLiteral("1.2k");
    TrayIconLook highlighted = plain;
    highlighted.highlighted = true;
    TrayIconLook halloween = plain;
    halloween.glyph = BrandImages::Glyph::Halloween;
    TrayIconLook recording;
    recording.kind = TrayIconLook::Kind::Recording;
    saveArtefact({plain, dimmed, counted, highlighted, halloween, recording}, QStringLiteral("tray-icon-states.png"));

    const Coverage p = measure(TrayIconArt::render(plain, 22));
    // The glyph must cover more than 22×22×0.15 = 72.6 in summed alpha.
    EXPECT_GT(p.alpha, 22 * 22 * 0.15) << "the glyph is drawn";
    EXPECT_LT(measure(TrayIconArt::render(dimmed, 22)).alpha, p.alpha * 0.6) << "dimmed is fainter";
    // The backdrop adds coverage, so the highlighted render must exceed the plain one by 30%.
    EXPECT_GT(measure(TrayIconArt::render(highlighted, 22)).alpha, p.alpha * 1.3) << "a backdrop behind it";
    EXPECT_NE(TrayIconArt::render(halloween, 22), TrayIconArt::render(plain, 22));
    EXPECT_NE(TrayIconArt::render(counted, 22), TrayIconArt::render(plain, 22));
    EXPECT_GT(measure(TrayIconArt::render(counted, 22)).lowerHalf, 15) << "the count fills the lower half";
    EXPECT_GT(measure(TrayIconArt::render(recording, 22)).redPixels, 40);
    // The plain render has no pixel passing the red test, so the recording count above comes from
    // the symbol alone.
    EXPECT_EQ(measure(TrayIconArt::render(plain, 22)).redPixels, 0);
}

TEST(TrayIconArt, GlyphTakesTheAppearancesTextColour)
{
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        TrayIconLook look;
        look.scheme = scheme;
        const QImage image = TrayIconArt::render(look, 32);
        // Starts fully transparent; the strict comparison keeps the first pixel at the highest
        // alpha in row-major order.
        QColor strongest(0, 0, 0, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (image.pixelColor(x, y).alpha() > strongest.alpha())
                    strongest = image.pixelColor(x, y);
        const QColor text = Theme::text(Theme::TextRole::Primary).resolve(scheme);
        // Only lightness is compared, within 0.05; the scheme is printed as a number on failure.
        EXPECT_NEAR(strongest.lightnessF(), text.lightnessF(), 0.05) << int(scheme);
    }
}

TEST(TrayIconArt, IconHoldsEveryTraySize)
{
    TrayIconLook look;
    // A long count text, so every size is rendered with the count drawn.
    look.count = QStringLiteral("999k");
    const QIcon icon = TrayIconArt::icon(look);
    for (const int side : TrayIconArt::kSizes)
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
}
