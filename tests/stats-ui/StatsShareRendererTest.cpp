// The share image as pixels: its sizes, an opaque PNG, the background's ends and glow, bars measured in
// pixels against their area, and what changes between a clicks card and a recording card. The eight images
// of a rich record (two kinds, two periods, two layouts) are kept as test artifacts for people to look at.
#include "stats-ui/ShareCardModel.h"
#include "stats-ui/StatsCharts.h"
#include "stats-ui/StatsShareCard.h"
#include "stats-ui/StatsShareRenderer.h"
#include "stats/StatsInsights.h"
#include "stats/StatsSummary.h"
#include "theme/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Colour distance in 0…255 steps, the largest of the three channels.
int distance(QColor a, QColor b)
{
    // Only the largest single channel gap counts, and alpha is ignored. For example, (10, 20, 30)
    // against (14, 20, 25) gives 5.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

QString artifactsFolder()
{
    // The environment variable chooses where artifacts go. When it is empty, they go to a
    // test-artifacts folder beside the test binary's directory.
    QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-artifacts");
    // mkpath also creates any missing parent folders. Its result is not checked, so a folder that
    // cannot be made shows up later as a failed file open in the artifact test.
    QDir().mkpath(folder);
    return folder;
}

// A model of seven days whose bars are given.
ShareCardModel barsModel(ShareKind kind, QList<ShareCardModel::Bar> bars)
{
    // The model starts from an empty summary and empty insights, and then its bars are replaced
    // wholesale. Every bar's look therefore comes from the list passed in.
    ShareCardModel model = ShareCardModel::make(kind, SharePeriod::Week, {}, {}, false);
    model.bars = std::move(bars);
    return model;
}

// The rows in column `x` where two images differ.
std::pair<int, int> changedRows(const QImage &a, const QImage &b, int x)
{
    // Both rows start at -1, so a column with no differing pixel returns (-1, -1).
    int first = -1, last = -1;
    for (int y = 0; y < a.height(); ++y) {
        // Only a gap above 8 steps counts as a change, so small colour differences between the two
        // renders are ignored.
        if (distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 8) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}

} // namespace

TEST(StatsShareRenderer, ImageSizesAndAnOpaquePng)
{
    const ShareCardModel model = ShareCardModel::make(ShareKind::Clicks, SharePeriod::Week, {}, {}, true);
    // Portrait is 1080 × 1350 pixels and landscape is 1200 × 675. The same size is checked through
    // the image, through ShareLayouts::pixels and through the decoded PNG.
    for (const auto &[layout, size] : {std::pair(ShareLayout::Portrait, QSize(1080, 1350)),
             std::pair(ShareLayout::Landscape, QSize(1200, 675))}) {
        SCOPED_TRACE(ShareLayouts::text(layout).toStdString());
        const std::optional<QImage> image = StatsShareRenderer::image(model, layout);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), size);
        // The device-independent size must equal the layout's points, so the image carries a
        // device pixel ratio rather than being a plain pixel canvas.
        EXPECT_EQ(image->deviceIndependentSize(), ShareLayouts::points(layout));
        EXPECT_EQ(ShareLayouts::pixels(layout), size);
        const std::optional<QByteArray> png = StatsShareRenderer::png(*image);
        ASSERT_TRUE(png);
        // The header checks below read byte 25. The signature takes 8 bytes, the chunk length 4,
        // the name IHDR 4, the width 4 and the height 4, and bit depth sits at 24. That puts the
        // colour type at 25, so at least 26 bytes are needed.
        ASSERT_GT(png->size(), 26);
        EXPECT_TRUE(png->startsWith("\x89PNG\r\n\x1a\n"));
        // Offset 12 is where the first chunk's name starts, just after the 8-byte signature and
        // its 4-byte length.
        EXPECT_EQ(png->mid(12, 4), QByteArray("IHDR"));
        EXPECT_EQ(int(quint8(png->at(25))), 2) << "colour type 2: RGB without alpha";
        const QImage decoded = QImage::fromData(*png, "PNG");
        EXPECT_EQ(decoded.size(), size);
        EXPECT_FALSE(decoded.hasAlphaChannel());
    }
}

TEST(StatsShareRenderer, BackgroundGlowsInTheKindsTint)
{
    for (const ShareKind kind : {ShareKind::Clicks, ShareKind::Recording}) {
        SCOPED_TRACE(ShareKinds::text(kind).toStdString());
        const ShareCardModel model = ShareCardModel::make(kind, SharePeriod::AllTime, {}, {}, false);
        const QImage image = *StatsShareRenderer::image(model, ShareLayout::Portrait);
        const QColor tint = kind == ShareKind::Clicks ? Theme::accentNS() : StatsCharts::recordNS();
        // The far end of the background, the bottom-left pixel, must be within 6 steps of the ink
        // colour.
        EXPECT_LE(distance(image.pixelColor(0, image.height() - 1), StatsShareCard::ink()), 6)
            << "the bottom-left corner is ink";
        const QColor corner = image.pixelColor(image.width() - 1, 0);
        const QColor other = kind == ShareKind::Clicks ? StatsCharts::recordNS() : Theme::accentNS();
        // The top-right pixel is compared against both kinds' tints. It must be nearer to its own
        // kind's tint than to the other's.
        EXPECT_LT(distance(corner, tint), distance(corner, other)) << "the top-right corner glows in the tint";
        // It must also be more than 40 steps from navy, so the glow visibly moves the corner off
        // the base colour.
        EXPECT_GT(distance(corner, StatsShareCard::navy()), 40);
    }
}

TEST(StatsShareRenderer, BarsAgainstTheirArea)
{
    const QList<ShareCardModel::Bar> none(7, ShareCardModel::Bar {});
    QList<ShareCardModel::Bar> some = none;
    some[0].value = 1;
    // Column 0 gets a full bar and column 1 a tiny one. The other five stay at their default
    // value, so they differ from the empty card only where a bar is drawn.
    some[1].value = 0.01;
    const QImage empty = *StatsShareRenderer::image(barsModel(ShareKind::Clicks, none), ShareLayout::Portrait);
    const QImage bars = *StatsShareRenderer::image(barsModel(ShareKind::Clicks, some), ShareLayout::Portrait);
    // Columns of the 472-point-wide content: 7 columns 8 apart, so each is (472 − 48) ÷ 7 wide.
    const qreal column = (472.0 - 48) / 7;
    // Points are doubled into pixels. The column width is 424 ÷ 7 ≈ 60.57, so x0 = int((34 +
    // 30.29) × 2) = 128 and x1 = int((34 + 60.57 + 8 + 30.29) × 2) = 265. Each is the middle of
    // its column, past a 34-point left edge.
    const int x0 = int((34 + column / 2) * 2);
    const int x1 = int((34 + column + 8 + column / 2) * 2);
    const auto [top0, bottom0] = changedRows(empty, bars, x0);
    const auto [top1, bottom1] = changedRows(empty, bars, x1);
    ASSERT_GE(top0, 0);
    ASSERT_GE(top1, 0);
    EXPECT_NEAR(bottom0 - top0 + 1, 208, 2) << "a full bar fills its 104-point area";
    // A value of 0.01 scaled to a 104-point area would be 1.04 points, about 2 pixels. The
    // renderer shows it at a 5-point floor, so about 10 pixels change.
    EXPECT_NEAR(bottom1 - top1 + 1, 10, 2) << "a 0.01 bar is 5 points high, not 1.04";
    EXPECT_NEAR(bottom0, bottom1, 1) << "bars stand on the same line";
    // The third column's value is 0, so no row differs from the empty card and the result stays
    // -1.
    const auto [top2, bottom2] = changedRows(empty, bars, int((34 + 2 * (column + 8) + column / 2) * 2));
    EXPECT_EQ(top2, -1) << "a bar of value 0 shows only its track";
}

TEST(StatsShareRenderer, ARecordingCardDiffersInGlowBarsAndTexts)
{
    QList<ShareCardModel::Bar> bars(7, ShareCardModel::Bar {});
    bars[3] = {QStringLiteral("W"), 1, true};
    ShareCardModel clicks = barsModel(ShareKind::Clicks, bars);
    // The copy shares every field with the clicks card, so whatever differs between the two images
    // comes from the kind alone.
    ShareCardModel recording = clicks;
    recording.kind = ShareKind::Recording;
    const QImage a = *StatsShareRenderer::image(clicks, ShareLayout::Portrait);
    const QImage b = *StatsShareRenderer::image(recording, ShareLayout::Portrait);
    // Same model but the kind: the title line differs, and so do the glow and the bar; the grid's cells and the
    // lower-left part of the card, far from the glow and the texts, are the same.
    EXPECT_NE(a, b);
    int differing = 0;
    // The region checked is pixels x 0–299 by y 900–1199, with a tolerance of 2 steps.
    for (int y = 900; y < 1200; ++y)
        for (int x = 0; x < 300; ++x)
            differing += distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 2;
    EXPECT_EQ(differing, 0) << "the grid's first column does not change with the kind";
}

TEST(StatsShareRenderer, FileNames)
{
    EXPECT_EQ(StatsShareRenderer::fileName(ShareKind::Clicks, SharePeriod::Week), "Zinnet Stats This Week.png");
    EXPECT_EQ(StatsShareRenderer::fileName(ShareKind::Clicks, SharePeriod::AllTime), "Zinnet Stats All Time.png");
    EXPECT_EQ(StatsShareRenderer::fileName(ShareKind::Recording, SharePeriod::Week),
        "Zinnet Recording Stats This Week.png");
    EXPECT_EQ(StatsShareRenderer::fileName(ShareKind::Recording, SharePeriod::AllTime),
        "Zinnet Recording Stats All Time.png");
    EXPECT_EQ(ShareLayouts::fromText(QStringLiteral("landscape")), ShareLayout::Landscape);
    // fromText is case-sensitive: only the lower-case spelling is recognised.
    EXPECT_EQ(ShareLayouts::fromText(QStringLiteral("Landscape")), std::nullopt);
    EXPECT_EQ(ShareLayouts::caption(ShareLayout::Landscape), QStringLiteral("1200 \u00d7 675 \u00b7 X, links"));
}

// A record of some months: every kind of figure present, so the artifacts show full cards.
TEST(StatsShareRenderer, EightImagesOfARichRecord)
{
    // A fixed US English locale fixes how the numbers and dates are written in the artifacts. The
    // end of the test sets the default back to the system locale.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // The calendar is UTC with weeks starting on weekday 1, which the calendar counts as Sunday.
    const StatsCalendar calendar(QTimeZone::utc(), 1);
    StatsSummary summary;
    summary.week.left = 9876;
    summary.week.right = 1234;
    summary.week.scroll = 40000;
    summary.week.doubles = 321;
    summary.allTime.left = 1234567;
    summary.allTime.right = 98765;
    summary.allTime.scroll = 2500000;
    summary.streak = 12;
    StatsInsights insights;
    insights.weekChange = 0.125;
    insights.since = QDateTime(QDate(2025, 11, 4), QTime(12, 0), QTimeZone::utc());
    for (int h = 0; h < 24; ++h)
        insights.hourCurve[h] = h >= 8 && h <= 22 ? 1000 + 700 * (h % 5) : 40 * h;
    insights.busiestSlot = StatsInsights::Slot {3, 14, 900};
    insights.weekTopApp = StatsAppCount {QStringLiteral("org.example.Editor"), 4000};
    insights.allTimeTopApp = StatsAppCount {QStringLiteral("org.example.Browser"), 300000};
    insights.sounds = {{QStringLiteral("crisp"), 800000, 0.6}};
    for (int i = 0; i < 7; ++i) {
        StatsInsights::WeekDay day;
        day.date = QDateTime(QDate(2026, 3, 15 + i), QTime(12, 0), QTimeZone::utc());
        // The past days and today get 1500, 2400, 3300 and 4200 clicks. Future days get none.
        day.clicks = i <= 3 ? 1500 + 900 * i : 0;
        day.recordingSeconds = i <= 3 ? 300 * (i + 1) : 0;
        // Index 3, 18 March, is today, and the three later days are future.
        day.isToday = i == 3;
        day.isFuture = i > 3;
        insights.weekDays.append(day);
    }
    insights.recording.totals = {41, 9000, 5300, 1200, 12, 17, {}};
    insights.recording.week = {6, 3000, 800};
    insights.recording.streak = 3;
    for (int i = 0; i < 14; ++i) {
        StatsInsights::RecordingDay day;
        day.date = QDateTime(QDate(2026, 3, 5 + i), QTime(12, 0), QTimeZone::utc());
        // Every third day (indices 0, 3, 6, 9, 12) is empty. The others grow by 90 seconds, so
        // index 1 gives 290.
        day.value = {i % 3 == 0 ? 0 : 1, qint64(i % 3 == 0 ? 0 : 200 + 90 * i), 40};
        // Day 13 is 18 March, the same today as the week's days.
        day.isToday = i == 13;
        insights.recording.days.append(day);
    }
    insights.recording.topApps = {{QStringLiteral("org.example.Editor"), 4000}};

    const QString folder = artifactsFolder();
    // Two kinds × two periods × two layouts make the eight images.
    for (const ShareKind kind : {ShareKind::Clicks, ShareKind::Recording})
        for (const SharePeriod period : {SharePeriod::Week, SharePeriod::AllTime})
            for (const ShareLayout layout : {ShareLayout::Portrait, ShareLayout::Landscape}) {
                const ShareCardModel model = ShareCardModel::make(kind, period, summary, insights, true, calendar);
                const std::optional<QImage> image = StatsShareRenderer::image(model, layout);
                ASSERT_TRUE(image);
                const std::optional<QByteArray> png = StatsShareRenderer::png(*image);
                ASSERT_TRUE(png);
                // Files are named share-kind-period-layout.png from each enum's text, so every run
                // writes the same eight names into the artifacts folder.
                QFile file(folder + QStringLiteral("/share-") + ShareKinds::text(kind) + QLatin1Char('-')
                    + SharePeriods::text(period) + QLatin1Char('-') + ShareLayouts::text(layout)
                    + QStringLiteral(".png"));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(*png);
            }
    QLocale::setDefault(QLocale::system());
}
