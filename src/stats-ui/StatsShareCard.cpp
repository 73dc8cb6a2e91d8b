// StatsShareCard.cpp: the card's arrangement and drawing. Sizes are designed points; the painter's transform
// takes them to pixels (twice for the PNG, scaled down for the sheet's preview).
#include "stats-ui/StatsShareCard.h"

#include "stats-ui/ShareCardModel.h"
#include "stats-ui/StatsApps.h"
#include "stats-ui/StatsCharts.h"
#include "theme/BrandImages.h"
#include "theme/Icons.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

// The sizes that differ between the two arrangements.
struct Sizes
{
    qreal margin; // inner margin on all four sides
    qreal gap; // least space between blocks
    qreal icon;
    qreal productName;
    qreal title;
    qreal hero; // the hero figure; its unit line, chip and subline scale with it
    qreal chartHeight; // the bar area
    qreal cellHeight;
    qreal cellLabel;
    qreal cellValue;
    qreal webAddress;
    qreal tagline;
};

// Values follow the field order of Sizes, so the portrait hero is 92 points against 58 in
// landscape.
constexpr Sizes kPortrait {34, 18, 52, 23, 13.5, 92, 104, 76, 11.5, 19, 17, 12.5};
constexpr Sizes kLandscape {26, 10, 40, 19, 12, 58, 34, 60, 10.5, 15.5, 14, 11};

constexpr qreal kHeaderSpacing = 12;
constexpr qreal kHeroSpacing = 6;
constexpr qreal kChartSpacing = 10;
constexpr qreal kColumnSpacing = 6; // bar area to label
constexpr qreal kLabelHeight = 12;
constexpr qreal kGridSpacing = 10;
constexpr qreal kLandscapeGridWidth = 280;
constexpr qreal kLandscapeRowSpacing = 24;
constexpr qreal kLandscapeColumnSpacing = 16; // hero block over the chart
constexpr qreal kFooterSpacing = 8;

QColor white(qreal opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

QColor withAlpha(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

QFont font(qreal size, QFont::Weight weight, qreal tracking = 0)
{
    QFont f = Theme::font(size, weight);
    // A tracking of 0 leaves the font's own letter spacing untouched.
    if (tracking != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

qreal lineHeight(const QFont &f)
{
    return QFontMetricsF(f).height();
}

qreal advance(const QFont &f, const QString &text)
{
    return QFontMetricsF(f).horizontalAdvance(text);
}

// Text drawn on one line with its top at `top`.
void drawLine(QPainter &painter, const QFont &f, const QColor &color, QPointF topLeft, const QString &text)
{
    painter.setFont(f);
    painter.setPen(color);
    // drawText takes a baseline, so the ascent is added to turn the requested top into that
    // baseline.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(f).ascent()), text);
}

QColor chipColor(bool up)
{
    // A green for a rise, an orange for a fall.
    return up ? QColor::fromRgbF(0.45f, 0.93f, 0.6f) : QColor::fromRgbF(1.0f, 0.66f, 0.5f);
}

class Card
{
public:
    // Holds references to the painter and the model, so a Card must not outlive them;
    // paintShareCard creates and discards one within a single call.
    Card(QPainter &painter, const ShareCardModel &model, ShareLayout layout)
        : p(painter)
        , m(model)
        , s(layout == ShareLayout::Portrait ? kPortrait : kLandscape)
        , size(ShareLayouts::points(layout))
        , tint(StatsShareCard::tint(model))
    {
    }

    void paint(ShareLayout layout)
    {
        // The save and restore pair keeps the render hints and the clip from leaking into the
        // caller's painter.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Intersects with any clip the caller already set, so the glow and rings cannot spill
        // beyond the card.
        p.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
        background();
        // Every block is placed inside this inset area: 34 points on each side in portrait, 26 in
        // landscape.
        const QRectF area = QRectF(QPointF(0, 0), size).adjusted(s.margin, s.margin, -s.margin, -s.margin);
        if (layout == ShareLayout::Portrait)
            portrait(area);
        else
            landscape(area);
        p.restore();
    }

private:
    void background()
    {
        const QRectF card(QPointF(0, 0), size);
        // The gradient runs diagonally, from navy at the top right to ink at the bottom left.
        QLinearGradient fill(card.topRight(), card.bottomLeft());
        fill.setColorAt(0, StatsShareCard::navy());
        fill.setColorAt(1, StatsShareCard::ink());
        p.fillRect(card, fill);

        // The tint glow fades from 55% to nothing over a radius of three quarters of the card
        // width, from the top-right corner.
        QRadialGradient glow(card.topRight(), 0.75 * size.width());
        glow.setColorAt(0, withAlpha(tint, 0.55));
        glow.setColorAt(1, withAlpha(tint, 0));
        p.fillRect(card, glow);

        const QPointF centre(size.width() - 40, 40);
        for (int i = 0; i < 4; ++i) {
            // Diameters are 120, 230, 340 and 450, so the radii are 60, 115, 170 and 225. Opacity
            // falls from 0.09 by 0.018 per ring, down to 0.036.
            const qreal radius = (120 + 110 * i) / 2.0;
            p.setPen(QPen(white(0.09 - 0.018 * i), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, radius - 0.75, radius - 0.75); // the border inside the circle's edge
        }
    }

    // Header -----------------------------------------------------------------------------------------------

    QFont productFont() const { return font(s.productName, QFont::Bold); }
    QFont titleFont() const { return font(s.title, QFont::Medium); }
    QFont periodFont() const { return font(11, QFont::Bold, 1.2); }
    QString periodText() const
    {
        return m.period == SharePeriod::Week ? QStringLiteral("THIS WEEK") : QStringLiteral("ALL TIME");
    }
    QSizeF periodChip() const
    {
        // Pads the text by 12 on each side and 6 above and below; header draws the text at the
        // same (12, 6) offset.
        return {advance(periodFont(), periodText()) + 24, lineHeight(periodFont()) + 12};
    }
    qreal headerHeight() const
    {
        // The tallest of the icon, the two text lines (1 point apart) and the chip; header centres
        // each of them vertically within this height.
        return std::max({s.icon, lineHeight(productFont()) + 1 + lineHeight(titleFont()), periodChip().height()});
    }

    void header(const QRectF &area)
    {
        const qreal height = headerHeight();
        const QRectF iconRect(area.left(), area.top() + (height - s.icon) / 2, s.icon, s.icon);
        // Falls back to the brand icon. If both are null, no icon or shadow is drawn, but the text
        // still leaves room for the icon.
        QIcon icon = QGuiApplication::windowIcon();
        if (icon.isNull())
            icon = BrandImages::appIcon();
        if (!icon.isNull()) {
            SoftShadow::paint(p, {Shapes::roundedRect(iconRect, s.icon * 0.225), QColor::fromRgbF(0, 0, 0, 0.35f), 6,
                                     QPointF(0, 3)});
            // The pixmap is requested at device pixel ratio 2, so it stays sharp when the painter
            // scales up.
            p.drawPixmap(iconRect, icon.pixmap(QSize(int(s.icon), int(s.icon)), 2.0), QRectF());
        }

        const qreal textLeft = iconRect.right() + kHeaderSpacing;
        const qreal textTop = area.top() + (height - (lineHeight(productFont()) + 1 + lineHeight(titleFont()))) / 2;
        drawLine(p, productFont(), Qt::white, {textLeft, textTop}, QStringLiteral("Zinnet"));
        drawLine(p, titleFont(), white(0.6), {textLeft, textTop + lineHeight(productFont()) + 1},
            m.kind == ShareKind::Clicks ? QStringLiteral("My click stats") : QStringLiteral("My recording stats"));

        const QSizeF chip = periodChip();
        const QRectF chipRect(area.right() - chip.width(), area.top() + (height - chip.height()) / 2, chip.width(),
            chip.height());
        p.setPen(Qt::NoPen);
        p.setBrush(white(0.1));
        p.drawPath(Shapes::capsule(chipRect));
        p.setPen(QPen(white(0.14), 1));
        p.setBrush(Qt::NoBrush);
        // The border is inset by half a point so the 1-point stroke lies inside the filled
        // capsule.
        p.drawPath(Shapes::capsule(chipRect.adjusted(0.5, 0.5, -0.5, -0.5)));
        drawLine(p, periodFont(), white(0.9), chipRect.topLeft() + QPointF(12, 6), periodText());
    }

    // Hero -------------------------------------------------------------------------------------------------

    QFont heroFont() const { return font(s.hero, QFont::Bold); }
    QFont unitFont() const { return font(s.hero * 0.23, QFont::DemiBold); }
    QFont chipFont() const { return font(s.hero * 0.16, QFont::Bold); }
    QFont sublineFont() const { return font(s.hero * 0.16, QFont::Medium); }
    qreal heroHeight() const
    {
        qreal height = lineHeight(heroFont()) + kHeroSpacing + lineHeight(unitFont());
        // These additions must match what hero draws: a chip adds 4 above and 10 of vertical
        // padding, while a subline adds 2. A chip takes precedence, so a subline shows only when
        // there is no chip.
        if (m.chip)
            height += kHeroSpacing + 4 + lineHeight(chipFont()) + 10;
        else if (m.subline)
            height += kHeroSpacing + 2 + lineHeight(sublineFont());
        return height;
    }

    void hero(QPointF topLeft, qreal width)
    {
        const QFont full = heroFont();
        const Theme::FittedText figure = Theme::fitText(m.hero, full, width, 0.5);
        p.setFont(figure.font);
        p.setPen(Qt::white);
        // The figure keeps its line when it shrinks, sitting on the full size's baseline.
        p.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(full).ascent()), figure.text);
        // Advances by the full-size line height, so the blocks below stay put even when the figure
        // is drawn smaller.
        qreal y = topLeft.y() + lineHeight(full) + kHeroSpacing;
        const Theme::FittedText unit = Theme::fitText(m.heroUnit, unitFont(), width, 1);
        drawLine(p, unit.font, white(0.72), {topLeft.x(), y}, unit.text);
        y += lineHeight(unitFont()) + kHeroSpacing;
        if (m.chip) {
            y += 4;
            // The chip is padded by 10 horizontally and 5 vertically, matching the text offset two
            // lines down.
            const QRectF chip(topLeft.x(), y, advance(chipFont(), m.chip->text) + 20, lineHeight(chipFont()) + 10);
            p.setPen(Qt::NoPen);
            p.setBrush(white(0.08));
            p.drawPath(Shapes::capsule(chip));
            drawLine(p, chipFont(), chipColor(m.chip->up), chip.topLeft() + QPointF(10, 5), m.chip->text);
        } else if (m.subline) {
            y += 2;
            const Theme::FittedText subline = Theme::fitText(*m.subline, sublineFont(), width, 1);
            drawLine(p, subline.font, white(0.5), {topLeft.x(), y}, subline.text);
        }
    }

    // Chart ------------------------------------------------------------------------------------------------

    QFont chartTitleFont() const { return font(10.5, QFont::Bold, 1.1); }
    QFont barLabelFont() const { return font(10, QFont::DemiBold); }
    qreal chartHeight() const
    {
        // The title line, its spacing, the bar area, the gap below the bars and the label band, in
        // drawing order.
        return lineHeight(chartTitleFont()) + kChartSpacing + s.chartHeight + kColumnSpacing + kLabelHeight;
    }

    void chart(QPointF topLeft, qreal width)
    {
        drawLine(p, chartTitleFont(), white(0.45), topLeft, m.chartTitle.toUpper());
        const qreal barTop = topLeft.y() + lineHeight(chartTitleFont()) + kChartSpacing;
        const qsizetype count = m.bars.size();
        // With no bars, only the title is drawn, but chartHeight still reserves the full space.
        if (count == 0)
            return;
        // From 15 bars on, the spacing narrows and labels start at the bar's left edge instead of
        // being centred. At width 300, 7 bars give columns of (300 - 48) / 7 = 36; 24 bars give
        // (300 - 92) / 24 ≈ 8.7.
        const bool many = count >= 15;
        const qreal spacing = many ? 4 : 8;
        // Clamped to 0 when the spacing alone exceeds the width.
        const qreal column = std::max<qreal>(0, (width - spacing * qreal(count - 1)) / qreal(count));
        const qreal h = s.chartHeight;
        for (qsizetype i = 0; i < count; ++i) {
            const ShareCardModel::Bar &bar = m.bars[i];
            const qreal x = topLeft.x() + qreal(i) * (column + spacing);
            p.setPen(Qt::NoPen);
            p.setBrush(white(0.06));
            p.drawPath(Shapes::roundedRect(QRectF(x, barTop, column, h), 4));
            if (bar.value > 0) {
                // Values above 1 are clamped to the full height, and any positive value shows at
                // least 5 points: 0.02 of 104 is 2.08, which is drawn as 5. Zero or negative
                // values leave only the track.
                const qreal height = std::max(std::min(bar.value, 1.0) * h, 5.0);
                const QRectF rect(x, barTop + h - height, column, height);
                if (bar.highlight) {
                    // A highlighted bar gets a vertical gradient, from 85% tint at the top to the
                    // full tint at the bottom.
                    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
                    fill.setColorAt(0, withAlpha(tint, 0.85));
                    fill.setColorAt(1, tint);
                    p.setBrush(fill);
                } else {
                    p.setBrush(withAlpha(tint, 0.45));
                }
                p.drawPath(Shapes::roundedRect(rect, 4));
            }
            if (!bar.label.isEmpty()) {
                const QFont f = barLabelFont();
                const qreal labelWidth = advance(f, bar.label);
                const qreal labelX = many ? x : x + (column - labelWidth) / 2;
                // Centres the label's line within the 12-point label band.
                const qreal labelTop = barTop + h + kColumnSpacing + (kLabelHeight - lineHeight(f)) / 2;
                drawLine(p, f, white(bar.highlight ? 0.9 : 0.4), {labelX, labelTop}, bar.label);
            }
        }
    }

    // Grid -------------------------------------------------------------------------------------------------

    qreal gridHeight() const { return 2 * s.cellHeight + kGridSpacing; }

    void grid(QPointF topLeft, qreal width)
    {
        // Two columns, each at least 10 wide. The landscape grid of 280 gives (280 - 10) / 2 = 135
        // per cell.
        const qreal cellWidth = std::max<qreal>(10, (width - kGridSpacing) / 2);
        // Cells fill the grid row by row, with i % 2 as the column and i / 2 as the row.
        // gridHeight reserves two rows, so a fifth cell would fall below the reserved space.
        for (qsizetype i = 0; i < m.cells.size(); ++i) {
            const qreal x = topLeft.x() + qreal(i % 2) * (cellWidth + kGridSpacing);
            const qreal y = topLeft.y() + qreal(i / 2) * (s.cellHeight + kGridSpacing);
            cell(m.cells[i], QRectF(x, y, cellWidth, s.cellHeight));
        }
    }

    void cell(const ShareCardModel::Cell &cell, const QRectF &rect)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(white(0.065));
        p.drawPath(Shapes::roundedRect(rect, 14));
        p.setPen(QPen(white(0.08), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Shapes::insetStroke(rect, 14, 1));

        // A 30-point icon box, 12 in from the left and centred vertically.
        const QRectF icon(rect.left() + 12, rect.center().y() - 15, 30, 30);
        if (cell.appIcon) {
            p.drawPixmap(icon, StatsApps::icon(*cell.appIcon).pixmap(QSize(30, 30), 2.0), QRectF());
        } else {
            // Resolved for the dark scheme, because the card's background is dark whatever the
            // app's appearance.
            const QColor tintColor = cell.tint.resolve(ColorScheme::Dark);
            p.setPen(Qt::NoPen);
            // The circle's opacity is 0.2 times the tint's own alpha, so an already translucent
            // tint stays fainter.
            p.setBrush(withAlpha(tintColor, 0.2 * tintColor.alphaF()));
            p.drawEllipse(icon);
            const qreal side = Icons::sideForFontSize(13);
            Icons::paint(p, QRectF(icon.center().x() - side / 2, icon.center().y() - side / 2, side, side),
                cell.symbol, tintColor);
        }

        const QFont labelFont = font(s.cellLabel, QFont::Medium);
        const QFont valueFont = font(s.cellValue, QFont::Bold);
        const qreal textLeft = icon.right() + 10;
        // Clamped at 0 for cells too narrow to hold any text.
        const qreal textWidth = std::max<qreal>(0, rect.right() - 12 - textLeft);
        const qreal stack = lineHeight(labelFont) + 2 + lineHeight(valueFont);
        const qreal top = rect.center().y() - stack / 2;
        const Theme::FittedText label = Theme::fitText(cell.label, labelFont, textWidth, 1);
        drawLine(p, label.font, white(0.55), {textLeft, top}, label.text);
        const Theme::FittedText value = Theme::fitText(cell.value, valueFont, textWidth, 0.6);
        p.setFont(value.font);
        p.setPen(Qt::white);
        const qreal valueTop = top + lineHeight(labelFont) + 2;
        // As in the hero, the baseline comes from the full-size value font, so a shrunk value
        // keeps its line.
        p.drawText(QPointF(textLeft, valueTop + QFontMetricsF(valueFont).ascent()), value.text);
    }

    // Footer -----------------------------------------------------------------------------------------------

    QFont webFont() const { return font(s.webAddress, QFont::Bold); }
    QFont taglineFont() const { return font(s.tagline, QFont::Medium); }
    qreal footerHeight() const
    {
        const QFontMetricsF web(webFont()), tag(taglineFont());
        // Address and tagline share one baseline, so the height is the larger ascent plus the
        // larger descent.
        return std::max(web.ascent(), tag.ascent()) + std::max(web.descent(), tag.descent());
    }

    void footer(QPointF topLeft, qreal width)
    {
        const QFontMetricsF web(webFont()), tag(taglineFont());
        const qreal baseline = topLeft.y() + std::max(web.ascent(), tag.ascent());
        const QString address = StatsShareCard::webAddress();
        p.setFont(webFont());
        p.setPen(StatsShareCard::accentLight());
        p.drawText(QPointF(topLeft.x(), baseline), address);
        const QString tagline = m.kind == ShareKind::Clicks ? QStringLiteral("Every click counted on my computer")
                                                            : QStringLiteral("Recorded with every click in it");
        // The tagline may use only the width left after the address and spacing; it is then
        // right-aligned to the area's edge.
        const qreal room = std::max<qreal>(0, width - web.horizontalAdvance(address) - kFooterSpacing);
        const Theme::FittedText fitted = Theme::fitText(tagline, taglineFont(), room, 1);
        p.setFont(fitted.font);
        p.setPen(white(0.45));
        p.drawText(
            QPointF(topLeft.x() + width - QFontMetricsF(fitted.font).horizontalAdvance(fitted.text), baseline),
            fitted.text);
    }

    // Arrangements -----------------------------------------------------------------------------------------

    void portrait(const QRectF &area)
    {
        const qreal used = headerHeight() + heroHeight() + chartHeight() + gridHeight() + footerHeight();
        // The spare height is split into four equal gaps between the five blocks, never smaller
        // than s.gap. If the content is too tall, the gaps stay at s.gap and the overflow is cut
        // by paint's clip.
        const qreal gap = std::max(s.gap, (area.height() - used) / 4);
        qreal y = area.top();
        header(area);
        y += headerHeight() + gap;
        hero({area.left(), y}, area.width());
        y += heroHeight() + gap;
        chart({area.left(), y}, area.width());
        y += chartHeight() + gap;
        grid({area.left(), y}, area.width());
        y += gridHeight() + gap;
        footer({area.left(), y}, area.width());
    }

    void landscape(const QRectF &area)
    {
        // The left column stacks the hero over the chart; the row takes the taller of that column
        // and the grid.
        const qreal left = heroHeight() + kLandscapeColumnSpacing + chartHeight();
        const qreal row = std::max(left, gridHeight());
        // Whatever height is left is split into the two gaps above and below the row.
        const qreal gap = std::max(s.gap, (area.height() - headerHeight() - row - footerHeight()) / 2);
        header(area);
        // Both columns are aligned to this bottom edge, so the shorter one gains its room above.
        const qreal rowBottom = area.top() + headerHeight() + gap + row;
        // The hero and chart take the width left after the fixed 280-point grid and 24 points of
        // spacing.
        const qreal leftWidth = std::max<qreal>(0, area.width() - kLandscapeGridWidth - kLandscapeRowSpacing);
        const qreal leftTop = rowBottom - left;
        hero({area.left(), leftTop}, leftWidth);
        chart({area.left(), leftTop + heroHeight() + kLandscapeColumnSpacing}, leftWidth);
        grid({area.right() - kLandscapeGridWidth, rowBottom - gridHeight()}, kLandscapeGridWidth);
        footer({area.left(), rowBottom + gap}, area.width());
    }

    QPainter &p;
    const ShareCardModel &m;
    const Sizes s;
    const QSizeF size;
    const QColor tint;
};

} // namespace

namespace StatsShareCard {

QColor ink()
{
    return QColor::fromRgbF(0.035f, 0.047f, 0.11f);
}

QColor navy()
{
    // Top-right colour of the background gradient; ink is its bottom-left end.
    return QColor::fromRgbF(0.07f, 0.1f, 0.24f);
}

QColor accentLight()
{
    return QColor::fromRgbF(0.56f, 0.69f, 1.0f);
}

QColor tint(const ShareCardModel &model)
{
    // Clicks cards use the app accent; recording cards use the recording chart colour. The result
    // drives the glow, the bars and the chip backgrounds.
    return model.kind == ShareKind::Clicks ? Theme::accentNS() : StatsCharts::recordNS();
}

QString webAddress()
{
    return QStringLiteral(ZINNET_WEB_ADDRESS);
}

} // namespace StatsShareCard

void paintShareCard(QPainter &painter, const ShareCardModel &model, ShareLayout layout)
{
    // The Card is temporary and lives only for this call, which keeps its painter and model
    // references valid.
    Card(painter, model, layout).paint(layout);
}
