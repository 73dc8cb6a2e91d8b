// The symbol set: every symbol the windows and menus name is there, draws something, and draws it only in the
// colour asked for; an unknown name draws nothing instead of failing.
#include "theme/Icons.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Every symbol the settings window, the tray menu, the indicators and the click-shortcut section name.
const char *const kUsedSymbols[] = {
    "arrow.triangle.2.circlepath",
    "arrow.up.arrow.down",
    "arrow.up.left.and.arrow.down.right",
    "bubble.left",
    "chart.bar",
    "chart.bar.fill",
    "checkmark",
    "checkmark.circle.fill",
    "checkmark.shield.fill",
    "circle",
    "circle.circle",
    "circle.dotted",
    "clock.arrow.circlepath",
    "cursorarrow.click",
    "cursorarrow.click.2",
    "drop",
    "exclamationmark.shield.fill",
    "exclamationmark.triangle.fill",
    "face.smiling",
    "film.stack",
    "flame.fill",
    "forward.fill",
    "gearshape",
    "gift",
    "hand.raised.fill",
    "info.circle",
    "internaldrive.fill",
    "line.3.horizontal",
    "link",
    "lock.fill",
    "menubar.rectangle",
    "mic.fill",
    "minus",
    "minus.circle.fill",
    "phone",
    "play.fill",
    "plus",
    "power",
    "record.circle",
    "record.circle.fill",
    "sparkles",
    "speaker.fill",
    "speaker.slash",
    "speaker.slash.fill",
    "speaker.wave.2.fill",
    "speaker.wave.3.fill",
    "stop.circle.fill",
    "trash",
    "trash.fill",
    "waveform",
    "xmark.circle.fill",
};

} // namespace

TEST(Icons, EveryUsedSymbolDrawsInItsTintOnly)
{
    const QColor tint(47, 107, 255);
    // Each used name must appear in the published list and also pass exists().
    const QStringList available = Icons::names();
    for (const char *name : kUsedSymbols) {
        SCOPED_TRACE(name);
        const QString symbol = QString::fromLatin1(name);
        EXPECT_TRUE(available.contains(symbol));
        ASSERT_TRUE(Icons::exists(symbol));
        // Converting to ARGB32 lets colour and alpha be read the same way whatever format the
        // pixmap came in.
        const QImage image = Icons::pixmap(symbol, 24, tint).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(24, 24));
        int covered = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Pixels with alpha under 200 are skipped, because antialiased edges blend the
                // tint and are neither counted nor colour-checked.
                if (pixel.alpha() < 200)
                    continue;
                ++covered;
                // The summed channel difference from the tint may be at most 6.
                ASSERT_LE(std::abs(pixel.red() - tint.red()) + std::abs(pixel.green() - tint.green())
                        + std::abs(pixel.blue() - tint.blue()),
                    6);
            }
        // Neither empty nor a filled square.
        EXPECT_GT(covered, 15);
        // The upper bound is 432 of the 576 pixels, which rules out a filled square.
        EXPECT_LT(covered, 24 * 24 * 3 / 4);
    }
}

TEST(Icons, HighDensityPixmapsKeepTheirLogicalSize)
{
    // At a device pixel ratio of 2, a 16-point pixmap is 32 by 32 physical pixels but keeps 16 by
    // 16 logical.
    const QPixmap pixmap = Icons::pixmap(QStringLiteral("gearshape"), 16, Qt::black, 2);
    EXPECT_EQ(pixmap.size(), QSize(32, 32));
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16));
    EXPECT_FALSE(Icons::icon(QStringLiteral("gearshape"), Qt::black).isNull());
}

TEST(Icons, UnknownSymbolDrawsNothing)
{
    const QString missing = QStringLiteral("no.such.symbol");
    EXPECT_FALSE(Icons::exists(missing));
    // An unknown name yields a null pixmap and a null icon rather than an error.
    EXPECT_TRUE(Icons::pixmap(missing, 16, Qt::black).isNull());
    EXPECT_TRUE(Icons::icon(missing, Qt::black).isNull());

    // The canvas starts white, and painting the unknown symbol must leave every one of its 400
    // pixels white.
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    Icons::paint(painter, QRectF(0, 0, 20, 20), missing, Qt::black);
    painter.end();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(canvas.pixel(x, y), qRgb(255, 255, 255));
}
