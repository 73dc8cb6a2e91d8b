// The seasonal look: the override and the setting against the month, no change announced twice, the day
// change at the end of October in virtual time, the application icon it swaps, and the glyph rule without the
// Halloween glyph file. Also the brand pictures that go with it: swatches, glyph fallbacks, and named pipes in
// their places left unopened.
#include "base/Scheduler.h"
#include "platform/Paths.h"
#include "support/FifoTrap.h"
#include "support/TempDefaults.h"
#include "theme/BrandImages.h"
#include "theme/Seasonal.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The members are built in the order they are declared: temp and scheduler must come before
// seasonal, which is constructed from both. Moving them would hand it objects that are not yet
// built.
class SeasonalTest : public ::testing::Test
{
protected:
    // Local time runs with the virtual clock from `start`.
    void startAt(const QDateTime &start)
    {
        // The virtual time at the start is captured so the clock reads start plus elapsed virtual
        // seconds; after advance(29), for example, it reads start plus 29 000 ms.
        const double origin = scheduler.now();
        // The lambda captures this, so it is valid only as long as the fixture lives.
        seasonal.localNow = [this, start, origin] { return start.addMSecs(qint64((scheduler.now() - origin) * 1000)); };
    }

    TempDefaults temp;
    VirtualScheduler scheduler;
    Seasonal seasonal {temp.defaults(), scheduler};
    // Counted by the onChange handlers that the tests install.
    int changes = 0;
};

} // namespace

// wantedLook depends only on its three arguments, so the table drives it without a Seasonal object
// or a clock.
TEST(SeasonalLook, OverrideSettingAndMonth)
{
    const QDate october(2024, 10, 12);
    const QDate june(2024, 6, 1);
    using L = Seasonal::Look;
    // An override in any letter case selects its look and beats both the setting and the month.
    // "normal" clears the look even in October with the setting on, and the unknown or empty
    // overrides here give no look.
    const struct
    {
        std::optional<QString> override;
        bool enabled;
        QDate day;
        std::optional<L> look;
    } cases[] = {
        {std::nullopt, true, october, L::Halloween},
        {std::nullopt, true, june, std::nullopt},
        {std::nullopt, false, october, std::nullopt},
        {QStringLiteral("halloween"), false, june, L::Halloween},
        {QStringLiteral("normal"), true, october, std::nullopt},
        {QStringLiteral("Halloween"), true, october, L::Halloween},
        {QStringLiteral("spooky"), true, june, std::nullopt},
        {QString(), false, october, std::nullopt},
    };
    for (const auto &c : cases) {
        // Each case is labelled by its override, with "(none)" when the override is absent.
        SCOPED_TRACE(c.override.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(Seasonal::wantedLook(c.override, c.enabled, c.day), c.look);
    }
}

TEST_F(SeasonalTest, SwitchingTheSettingChangesTheLookOnceEachWay)
{
    startAt(QDateTime(QDate(2024, 10, 5), QTime(12, 0)));
    seasonal.onChange = [this] { ++changes; };
    // The argument is whether the setting is on; in October this turns Halloween on.
    seasonal.update(true);
    EXPECT_TRUE(seasonal.isHalloween());
    // Comparing cache keys checks that the application uses this very icon, not a look-alike.
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), BrandImages::halloweenAppIcon().cacheKey());
    seasonal.update(true);
    // Repeating the same value must not fire onChange a second time.
    EXPECT_EQ(changes, 1) << "the same value changes nothing";
    seasonal.update(false);
    EXPECT_FALSE(seasonal.look());
    // Switching the setting off restores the everyday application icon.
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), BrandImages::appIcon().cacheKey()) << "its own icon is back";
    EXPECT_EQ(changes, 2);
    seasonal.update(true);
    EXPECT_TRUE(seasonal.isHalloween());
    EXPECT_EQ(changes, 3);
}

TEST_F(SeasonalTest, OverrideWinsOverSettingAndMonth)
{
    startAt(QDateTime(QDate(2024, 10, 5), QTime(12, 0)));
    temp.defaults().setValue(QStringLiteral("seasonOverride"), QStringLiteral("normal"));
    // The "normal" override keeps the look off even with the setting on in October.
    seasonal.update(true);
    EXPECT_FALSE(seasonal.look());
    temp.defaults().setValue(QStringLiteral("seasonOverride"), QStringLiteral("halloween"));
    // The "halloween" override turns the look on even with the setting off.
    seasonal.update(false);
    EXPECT_TRUE(seasonal.isHalloween());
}

TEST_F(SeasonalTest, TheFirstOfNovemberEndsHalloweenWithoutASettingsChange)
{
    // Thirty seconds before midnight, on a day that the month rule counts as Halloween.
    startAt(QDateTime(QDate(2024, 10, 31), QTime(23, 59, 30)));
    seasonal.onChange = [this] { ++changes; };
    seasonal.update(true);
    ASSERT_TRUE(seasonal.isHalloween());
    // After 29 virtual seconds the clock reads 23:59:59, so it is still Halloween.
    scheduler.advance(29);
    EXPECT_TRUE(seasonal.isHalloween());
    // Two more seconds pass midnight. No update() call is made, so the look can only end through a
    // day check that Seasonal has scheduled itself.
    scheduler.advance(2);
    EXPECT_FALSE(seasonal.look()) << "midnight has passed";
    // One change for turning the look on and one at midnight.
    EXPECT_EQ(changes, 2);
    scheduler.advance(3 * 24 * 3600);
    EXPECT_EQ(changes, 2) << "later days change nothing";
    // The day check re-arms itself each day instead of piling up: after three days there is still
    // exactly one pending task.
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "one day check at a time";
}

TEST_F(SeasonalTest, WithoutTheHalloweenGlyphTheTrayKeepsTheEverydayGlyph)
{
    QTemporaryDir folder;
    // Everything is copied except the Halloween tray glyph, so only that picture is missing.
    for (const QString name : {"MenuBarIcon.svg", "AppIcon.svg", "AppIcon-Halloween.svg"})
        ASSERT_TRUE(QFile::copy(Paths::resource(name), folder.filePath(name)));
    BrandImages::reload(folder.path());
    startAt(QDateTime(QDate(2024, 10, 5), QTime(12, 0)));
    seasonal.update(true);
    EXPECT_TRUE(seasonal.isHalloween());
    // With the Halloween glyph missing, the tray keeps the everyday glyph even while the look is
    // Halloween.
    EXPECT_EQ(BrandImages::glyphForLook(seasonal.isHalloween()), BrandImages::Glyph::Everyday);
    EXPECT_FALSE(BrandImages::halloweenAppIcon().isNull());
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), BrandImages::halloweenAppIcon().cacheKey())
        << "the application icon still changes";
    // Reloading without a folder goes back to the installed resources, so the tests that follow
    // see the normal pictures; with them the Halloween glyph is available again.
    BrandImages::reload();
    EXPECT_EQ(BrandImages::glyphForLook(true), BrandImages::Glyph::Halloween);
}

// The tray's glyph and the application icon are drawn at start: named pipes in their places (a damaged install)
// would keep the open waiting for ever. They are not opened and count as missing pictures.
TEST(BrandImages, NamedPipesInThePicturesPlacesAreNotOpened)
{
    QTemporaryDir folder;
    FifoTrap glyph(folder.path(), QStringLiteral("MenuBarIcon-Halloween.svg"));
    FifoTrap icon(folder.path(), QStringLiteral("AppIcon.svg"));
    // The checks below mean nothing unless both pipes were actually created.
    ASSERT_TRUE(glyph.isValid() && icon.isValid());
    BrandImages::reload(folder.path());
    // A pipe in a picture's place counts as a missing picture.
    EXPECT_FALSE(BrandImages::hasGlyph(BrandImages::Glyph::Halloween));
    EXPECT_TRUE(BrandImages::appIcon().isNull());
    // The normal pictures are restored before checking the pipes, so a failed check does not leave
    // the pipe folder loaded.
    BrandImages::reload();
    EXPECT_FALSE(glyph.wasOpened() || icon.wasOpened()) << "a pipe was opened";
}

TEST(BrandImages, EverydayGlyphFallsBackToTheClickSymbol)
{
    QTemporaryDir empty;
    BrandImages::reload(empty.path());
    EXPECT_TRUE(BrandImages::hasGlyph(BrandImages::Glyph::Everyday)) << "the symbol stands in";
    // Only the everyday glyph has a fallback; the Halloween glyph and the application icon stay
    // missing.
    EXPECT_FALSE(BrandImages::hasGlyph(BrandImages::Glyph::Halloween));
    EXPECT_TRUE(BrandImages::appIcon().isNull());
    // The fallback is drawn while the empty folder is still loaded; the installed glyph is drawn
    // after the reload.
    const QImage fallback = BrandImages::glyph(BrandImages::Glyph::Everyday, 32, Qt::black);
    BrandImages::reload();
    const QImage own = BrandImages::glyph(BrandImages::Glyph::Everyday, 32, Qt::black);
    // Counts the pixels that are more than half opaque.
    const auto covered = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 128;
        return count;
    };
    EXPECT_GT(covered(fallback), 20);
    EXPECT_GT(covered(own), 20);
    // The two pictures differ, so the fallback really is the click symbol and not the glyph file.
    EXPECT_NE(fallback, own);
}

TEST(BrandImages, AppIconsAndGlyphsAreDrawn)
{
    // Four 136-pixel cells: the two application icons, then the two glyphs, each 128 pixels with a
    // 4-pixel margin.
    QImage sheet(4 * 136, 136, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xEC, 0xEC, 0xEC));
    QPainter painter(&sheet);
    const QIcon icons[] = {BrandImages::appIcon(), BrandImages::halloweenAppIcon()};
    for (int i = 0; i < 2; ++i) {
        ASSERT_FALSE(icons[i].isNull());
        const QImage image = icons[i].pixmap(128).toImage();
        // Checks each icon's own pixels before it is placed on the sheet.
        EXPECT_GT(image.pixelColor(64, 64).alpha(), 200) << "the tile is opaque in its middle";
        EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "with rounded corners";
        painter.drawImage(i * 136 + 4, 4, image);
    }
    painter.drawImage(2 * 136 + 4, 4, BrandImages::glyph(BrandImages::Glyph::Everyday, 128, Qt::black));
    painter.drawImage(3 * 136 + 4, 4, BrandImages::glyph(BrandImages::Glyph::Halloween, 128, Qt::black));
    // The painter is ended before the sheet is saved, so everything drawn is in the image.
    painter.end();
    const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    // The sheet is only written when the artefact folder is set.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(sheet.save(QDir(folder).filePath(QStringLiteral("brand-images.png"))));
    }
}

TEST(BrandImages, SwatchIsAFilledCircleWithAFaintEdge)
{
    const QImage swatch = BrandImages::swatch(QColor(0x2F, 0x6B, 0xFF), 12, 2);
    // With these arguments the swatch image is 24 pixels square.
    ASSERT_EQ(swatch.size(), QSize(24, 24));
    // The centre pixel is the exact colour, untouched by the edge.
    EXPECT_EQ(swatch.pixelColor(12, 12), QColor(0x2F, 0x6B, 0xFF));
    EXPECT_EQ(swatch.pixelColor(0, 0).alpha(), 0) << "corner outside the circle";
    EXPECT_EQ(swatch.pixelColor(1, 12).alpha(), 0) << "inset by 1.5 on every side";
    const QColor edge = swatch.pixelColor(3, 12);
    // The fill's blue channel is 0xFF, so any lower blue at the edge comes from the black blended
    // over it.
    EXPECT_LT(edge.blue(), 0xFF) << "edged with translucent black";
}
