// StatTile.cpp: the tile's geometry, painted: badge row, value row on one baseline, caption line.
#include "stats-ui/StatTile.h"

#include "stats-ui/SymbolDisc.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

constexpr qreal kSidePadding = 11;
constexpr qreal kVerticalPadding = 10;
constexpr qreal kRowSpacing = 8; // between the badge row and the value
constexpr qreal kBadgeSide = 20;
constexpr qreal kBadgeSpacing = 6;
constexpr qreal kLabelSize = 11;
constexpr qreal kUnitSize = 10.5;
constexpr qreal kUnitSpacing = 4;
constexpr qreal kMinimumWidth = 80;

QFont valueFont()
{
    return Theme::font(StatTile::kValueSize, QFont::DemiBold);
}

QFont captionFont(bool tinted)
{
    return Theme::font(StatTile::kCaptionSize, tinted ? QFont::DemiBold : QFont::Normal);
}

qreal lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

} // namespace

StatTile::StatTile(const QString &symbol, const DynamicColor &tint, const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_tint(tint)
    , m_label(label)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateAccessibleName();
}

void StatTile::setValue(const QString &value, const QString &unit)
{
    if (value == m_value && unit == m_unit)
        return;
    m_value = value;
    m_unit = unit;
    updateAccessibleName();
    update();
}

void StatTile::setCaption(const std::optional<TileCaption> &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateAccessibleName();
    update();
}

void StatTile::updateAccessibleName()
{
    QStringList parts {m_label, m_value};
    if (!m_unit.isEmpty())
        parts.append(m_unit);
    if (m_caption && !m_caption->text.isEmpty())
        parts.append(m_caption->text);
    setAccessibleName(parts.join(QLatin1Char(' ')));
}

QSize StatTile::sizeHint() const
{
    // The caption line has the regular font's height whether it shows text or not.
    const qreal height = 2 * kVerticalPadding + kBadgeSide + kRowSpacing + lineHeight(valueFont())
        + lineHeight(captionFont(false));
    return QSize(int(kMinimumWidth), int(std::ceil(height)));
}

QSize StatTile::minimumSizeHint() const
{
    return sizeHint();
}

void StatTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    painter.fillPath(Shapes::roundedRect(box, kCornerRadius), Theme::box().resolve(this));
    // The rim is a line along the inset edge: stroked, since filling its path would cover the whole box.
    painter.strokePath(Shapes::insetStroke(box, kCornerRadius, 1), QPen(Theme::boxStroke().resolve(this), 1));

    const qreal left = kSidePadding;
    const qreal width = box.width() - 2 * kSidePadding;
    qreal y = kVerticalPadding;

    // The badge and the label.
    const QRectF badge(left, y, kBadgeSide, kBadgeSide);
    SymbolDisc::paint(painter, badge, m_symbol, m_tint, this);
    const qreal labelLeft = badge.right() + kBadgeSpacing;
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    Theme::drawFittedText(painter, QRectF(labelLeft, y, left + width - labelLeft, kBadgeSide),
        Qt::AlignLeft | Qt::AlignVCenter, m_label, Theme::font(kLabelSize, QFont::Medium), 1);
    y += kBadgeSide + kRowSpacing;

    // The value and its unit on one baseline; the unit keeps its room, the value shrinks first.
    const QFont unitFont = Theme::font(kUnitSize);
    const qreal unitWidth = m_unit.isEmpty() ? 0 : QFontMetricsF(unitFont).horizontalAdvance(m_unit);
    const qreal valueRoom = std::max<qreal>(0, width - (unitWidth > 0 ? unitWidth + kUnitSpacing : 0));
    const Theme::FittedText value = Theme::fitText(m_value, valueFont(), valueRoom, kValueShrink);
    const qreal valueLine = lineHeight(valueFont());
    const qreal baseline = y + QFontMetricsF(valueFont()).ascent();
    painter.setPen(Theme::primary().resolve(this));
    painter.setFont(value.font);
    painter.drawText(QPointF(left, baseline), value.text);
    if (!m_unit.isEmpty()) {
        const qreal valueWidth = QFontMetricsF(value.font).horizontalAdvance(value.text);
        painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
        painter.setFont(unitFont);
        painter.drawText(QPointF(left + valueWidth + kUnitSpacing, baseline), m_unit);
    }
    y += valueLine;

    // The caption, or nothing on a line of the same height.
    if (m_caption && !m_caption->text.isEmpty()) {
        const bool tinted = m_caption->tint.has_value();
        painter.setPen(tinted ? m_caption->tint->resolve(this) : Theme::text(Theme::TextRole::Secondary).resolve(this));
        Theme::drawFittedText(painter, QRectF(left, y, width, lineHeight(captionFont(false))),
            Qt::AlignLeft | Qt::AlignVCenter, m_caption->text, captionFont(tinted), kCaptionShrink);
    }
}
