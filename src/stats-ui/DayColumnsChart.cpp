// DayColumnsChart.cpp: the heading's room and text, and the row of columns under it.
#include "stats-ui/DayColumnsChart.h"

#include "stats-ui/ChartColumn.h"
#include "stats-ui/RoomShare.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The gap between the heading line and the columns. The constructor adds it to the layout's top
// margin.
constexpr qreal kHeaderSpacing = 8;
constexpr int kColumnSpacing = 5;
constexpr qreal kHeadingShrink = 0.8; // as a tile's caption, before a heading text is cut

QFont titleFont()
{
    return Theme::font(DayColumnsChart::kTextSize, QFont::DemiBold);
}

} // namespace

DayColumnsChart::DayColumnsChart(bool isSnapshot, QWidget *parent)
    : QWidget(parent)
{
    m_hover.isSnapshot = isSnapshot;
    auto *column = new QVBoxLayout(this);
    // The top margin reserves the painted heading's line plus the gap, so the columns start below
    // the text that paintHeading draws from y 0. For example, a 14 px heading line plus 8 gives a
    // 22 px margin.
    column->setContentsMargins(0, int(std::ceil(headerHeight() + kHeaderSpacing)), 0, 0);
    column->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(kColumnSpacing);
    column->addLayout(m_row);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

qreal DayColumnsChart::headerHeight() const
{
    // The font height is rounded up so the heading box is never shorter than the font's line.
    return std::ceil(QFontMetricsF(titleFont()).height());
}

QString DayColumnsChart::title() const
{
    // With nothing hovered, or when labelOf has no day for the hovered key, the title falls back
    // to the fixed text.
    if (const std::optional<QString> &key = m_hover.key()) {
        if (std::optional<QString> label = labelOf(*key))
            return *label;
    }
    return QStringLiteral("Last 14 days");
}

void DayColumnsChart::placeColumns(const QStringList &keys, qreal barHeight)
{
    // placeRow gets a callback that calls restyle, so the columns are restyled whenever the hover
    // moves. The direct call then styles the new columns at once.
    ChartColumn::placeRow(m_row, m_columns, keys, barHeight, m_hover, this, [this] { restyle(); });
    restyle();
}

void DayColumnsChart::paintHeading(QPainter &painter, const QString &trailing)
{
    const QString left = title();
    const QFont trailingFont = Theme::font(kTextSize);
    // The gap is left out when there is no trailing text. A negative style metric is clamped to 0.
    const qreal gap
        = trailing.isEmpty() ? 0 : std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
    // room.at(0) is the left text's width and room.at(1) the trailing text's width, taken out of
    // the width left after the gap.
    const QList<qreal> room = RoomShare::split(
        {QFontMetricsF(titleFont()).horizontalAdvance(left), QFontMetricsF(trailingFont).horizontalAdvance(trailing)},
        width() - gap);
    const qreal line = headerHeight();
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    Theme::drawFittedText(
        painter, QRectF(0, 0, room.at(0), line), Qt::AlignLeft | Qt::AlignVCenter, left, titleFont(), kHeadingShrink);
    // Without trailing text, only the left text is painted.
    if (trailing.isEmpty())
        return;
    painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
    // The trailing box ends at the widget's right edge and is as wide as its share.
    Theme::drawFittedText(painter, QRectF(width() - room.at(1), 0, room.at(1), line), Qt::AlignRight | Qt::AlignVCenter,
        trailing, trailingFont, kHeadingShrink);
}
