// TrayIconArt.cpp: drawing the glyph, the count line, the dimmed and highlighted forms and the recording symbol.
#include "app/TrayIconArt.h"

#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Share of the side taken by the glyph alone, and by the glyph above a count.
constexpr qreal kGlyphShare = 0.86;
constexpr qreal kGlyphOverCountShare = 0.5;
constexpr qreal kCountHeightShare = 0.46;
constexpr qreal kRecordingShare = 0.8;
constexpr qreal kHighlightOpacity = 0.2;
constexpr qreal kHighlightCorner = 0.22;

QColor tint(const TrayIconLook &look)
{
    const Theme::TextRole role = look.dimmed ? Theme::TextRole::Tertiary : Theme::TextRole::Primary;
    QColor colour = Theme::text(role).resolve(look.scheme);
    // The faint colour is meant for text over a window; on a panel the glyph stays a little stronger.
    if (look.dimmed)
        colour.setAlphaF(std::min(1.0, colour.alphaF() * 1.4));
    return colour;
}

void drawCentred(QPainter &painter, const QImage &image, const QRectF &box)
{
    const QSizeF size(image.width(), image.height());
    painter.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
}

// The count on one line, as large as the box allows, in medium weight with digits of equal width.
void drawCount(QPainter &painter, const QString &text, const QRectF &box, const QColor &colour)
{
    QFont font = Theme::font(box.height(), QFont::DemiBold);
    font.setPixelSize(std::max(1, int(std::lround(box.height()))));
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.1 * box.height() / 10);
    qreal width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > box.width()) {
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * box.width() / width))));
        width = QFontMetricsF(font).horizontalAdvance(text);
    }
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, text);
}

void paint(QPainter &painter, const TrayIconLook &look, int pixels)
{
    const QRectF whole(0, 0, pixels, pixels);
    const QColor colour = tint(look);

    if (look.highlighted) {
        QColor backdrop = Theme::primary().resolve(look.scheme);
        backdrop.setAlphaF(kHighlightOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(backdrop);
        painter.drawRoundedRect(whole, pixels * kHighlightCorner, pixels * kHighlightCorner);
    }

    if (look.kind == TrayIconLook::Kind::Recording) {
        const QColor red = Theme::system(Theme::SystemColor::Red).resolve(look.scheme);
        const int side = std::max(1, int(std::lround(pixels * kRecordingShare)));
        drawCentred(painter, Icons::pixmap(QStringLiteral("record.circle.fill"), side, red).toImage(), whole);
        return;
    }

    if (look.count.isEmpty()) {
        const int side = std::max(1, int(std::lround(pixels * kGlyphShare)));
        drawCentred(painter, BrandImages::glyph(look.glyph, side, colour), whole);
        return;
    }

    const int glyphSide = std::max(1, int(std::lround(pixels * kGlyphOverCountShare)));
    const qreal countHeight = pixels * kCountHeightShare;
    drawCentred(painter, BrandImages::glyph(look.glyph, glyphSide, colour), QRectF(0, 0, pixels, pixels - countHeight));
    drawCount(painter, look.count, QRectF(0, pixels - countHeight, pixels, countHeight), colour);
}

} // namespace

namespace TrayIconArt {

QImage render(const TrayIconLook &look, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    paint(painter, look, pixels);
    painter.end();
    return image;
}

QIcon icon(const TrayIconLook &look)
{
    QIcon result;
    for (const int side : kSizes)
        result.addPixmap(QPixmap::fromImage(render(look, side)));
    return result;
}

} // namespace TrayIconArt
