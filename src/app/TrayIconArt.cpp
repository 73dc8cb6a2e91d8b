// TrayIconArt.cpp: drawing the glyph, the count line, the dimmed and highlighted forms and the recording symbol.
#include "app/TrayIconArt.h"

#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QIconEngine>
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

constexpr qreal kDimmedInk = 0.45; // share of a tray's own ink left while dimmed

QColor tint(const TrayIconLook &look)
{
    if (look.ink.isValid()) {
        QColor colour = look.ink;
        if (look.dimmed)
            colour.setAlphaF(float(colour.alphaF() * kDimmedInk));
        return colour;
    }
    const Theme::TextRole role = look.dimmed ? Theme::TextRole::Tertiary : Theme::TextRole::Primary;
    QColor colour = Theme::text(role).resolve(look.scheme);
    // The faint colour is meant for text over a window; on a panel the glyph stays a little stronger.
    if (look.dimmed)
        colour.setAlphaF(std::min(1.0, colour.alphaF() * 1.4));
    return colour;
}

// The rim's colour: opaque, of the opposite lightness to the glyph's.
QColor rimColour(const QColor &glyph)
{
    return glyph.lightnessF() > 0.5 ? QColor(0, 0, 0, 200) : QColor(255, 255, 255, 220);
}

// `image` drawn centred in `box`, with a one-pixel rim around its shape in `rim` when that is valid.
void drawCentred(QPainter &painter, const QImage &image, const QRectF &box, const QColor &rim)
{
    const QSizeF size(image.width(), image.height());
    const QRectF at(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    if (rim.isValid()) {
        QImage shape = image;
        QPainter tint(&shape);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shape.rect(), rim);
        tint.end();
        for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1), QPointF(-1, -1),
                 QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1)})
            painter.drawImage(at.translated(offset), shape);
    }
    painter.drawImage(at, image);
}

// An icon of pictures that also answers to a theme name, so a tray that reads the name can ask its icon
// theme for the symbolic glyph and tint it, while others draw the pictures.
class NamedIconEngine : public QIconEngine
{
public:
    NamedIconEngine(const QIcon &pictures, const QString &name)
        : m_pictures(pictures)
        , m_name(name)
    {
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_pictures.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_pictures.pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_pictures.availableSizes(mode, state);
    }
    QString iconName() override { return m_name; }
    QIconEngine *clone() const override { return new NamedIconEngine(m_pictures, m_name); }

private:
    QIcon m_pictures;
    QString m_name;
};


// The count on one line, as large as the box allows, in medium weight with digits of equal width.
void drawCount(QPainter &painter, const QString &text, const QRectF &box, const QColor &colour, const QColor &rim)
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
    if (rim.isValid()) {
        painter.setPen(rim);
        for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
            painter.drawText(box.translated(offset), Qt::AlignHCenter | Qt::AlignBottom, text);
    }
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, text);
}

void paint(QPainter &painter, const TrayIconLook &look, int pixels)
{
    const QRectF whole(0, 0, pixels, pixels);
    const QColor colour = tint(look);
    const QColor rim = look.outlined ? rimColour(colour) : QColor();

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
        drawCentred(painter, Icons::pixmap(QStringLiteral("record.circle.fill"), side, red).toImage(), whole, QColor());
        return;
    }

    if (look.count.isEmpty()) {
        const int side = std::max(1, int(std::lround(pixels * kGlyphShare)));
        drawCentred(painter, BrandImages::glyph(look.glyph, side, colour), whole, rim);
        return;
    }

    const int glyphSide = std::max(1, int(std::lround(pixels * kGlyphOverCountShare)));
    const qreal countHeight = pixels * kCountHeightShare;
    drawCentred(
        painter, BrandImages::glyph(look.glyph, glyphSide, colour), QRectF(0, 0, pixels, pixels - countHeight), rim);
    drawCount(painter, look.count, QRectF(0, pixels - countHeight, pixels, countHeight), colour, rim);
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
    if (look.symbolic && hasSymbolicForm(look))
        return QIcon(new NamedIconEngine(result, kSymbolicName));
    return result;
}

bool hasSymbolicForm(const TrayIconLook &look)
{
    return look.kind == TrayIconLook::Kind::Glyph && look.glyph == BrandImages::Glyph::Everyday && !look.dimmed
        && !look.highlighted && look.count.isEmpty();
}

} // namespace TrayIconArt
