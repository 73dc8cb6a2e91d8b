// ShareRow.cpp: the row's icon or dot, text line and bar, painted.
#include "stats-ui/ShareRow.h"

#include "stats-ui/StatsApps.h"
#include "stats/StatsPercent.h"
#include "theme/RowDivider.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Spacing in points: the side and vertical padding, the gap after the icon, the gap between the
// text line and the bar, and the gap between the name and the value.
constexpr qreal kSidePadding = 12;
constexpr qreal kVerticalPadding = 8;
constexpr qreal kSpacing = 10;
constexpr qreal kLineSpacing = 4;
constexpr qreal kValueGap = 6;

QFont nameFont()
{
    return Theme::font(12, QFont::Medium);
}

QFont valueFont()
{
    return Theme::font(11.5, QFont::DemiBold);
}

QFont percentFont()
{
    return Theme::font(10.5);
}

// The taller of the name and value fonts, rounded up, so both fit on one line and the height is
// whole points.
qreal textLine()
{
    return std::ceil(std::max(QFontMetricsF(nameFont()).height(), QFontMetricsF(valueFont()).height()));
}

} // namespace

// Read as, for example, "Safari, 1,240, 42%".
ShareRow::ShareRow(const Content &content, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("%1, %2, %3").arg(content.name, content.value, percentText()));
}

// The fill is clamped to 0–1, and a non-finite fill counts as 0. The bar is never narrower than
// its height, so even a tiny share shows as a round dot, and never wider than the track. On a
// 200-point track, 0.3 gives 60 points and 0.001 gives kBarHeight.
qreal ShareRow::barWidth(qreal track, double fill)
{
    const double clamped = std::isfinite(fill) ? std::clamp(fill, 0.0, 1.0) : 0.0;
    return std::min(track, std::max<qreal>(track * clamped, kBarHeight));
}

// The percentage is truncated against the whole, while the fill is measured against the first
// row's amount, so a row with amount equal to first gets a full bar. The max keeps a zero first
// from dividing by zero.
ShareRow::Content ShareRow::forApp(const QString &appID, qint64 amount, const QString &value, qint64 whole,
    qint64 first, const DynamicColor &tint)
{
    Content content;
    content.icon = StatsApps::icon(appID);
    content.name = StatsApps::name(appID);
    content.value = value;
    content.percent = StatsPercent::truncated(amount, whole);
    content.fill = double(amount) / double(std::max<qint64>(first, 1));
    content.tint = tint;
    return content;
}

QList<ShareRow *> ShareRow::placeRows(QVBoxLayout *list, const QList<Content> &contents)
{
    // Taking item 0 until the layout returns null empties it completely, deleting every earlier
    // row, divider and layout item.
    while (QLayoutItem *item = list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QList<ShareRow *> rows;
    for (const Content &content : contents) {
        // A divider goes before each row except the first, so dividers appear only between rows.
        if (!rows.isEmpty())
            list->addWidget(new RowDivider(kDividerInset));
        auto *row = new ShareRow(content);
        list->addWidget(row);
        rows.append(row);
    }
    return rows;
}

qreal ShareRow::percentWidth()
{
    // The design's 30 points hold "100%" in a narrow font; a wider one must not spill it towards the value.
    return std::max(kPercentWidth, std::ceil(QFontMetricsF(percentFont()).horizontalAdvance(QStringLiteral("100%"))));
}

QString ShareRow::percentText() const
{
    return QString::number(m_content.percent) + QStringLiteral("%");
}

QSize ShareRow::sizeHint() const
{
    // The height is the padding above and below plus the taller of the icon and the
    // text-line-plus-bar block. The preferred width is 240 points, and minimumSizeHint allows 120.
    const qreal height = 2 * kVerticalPadding + std::max(kIconSide, textLine() + kLineSpacing + kBarHeight);
    return QSize(240, int(std::ceil(height)));
}

QSize ShareRow::minimumSizeHint() const
{
    return QSize(120, sizeHint().height());
}

void ShareRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal middle = height() / 2.0;
    const QRectF slot(kSidePadding, middle - kIconSide / 2, kIconSide, kIconSide);
    // With no icon, a dot inset 5 points from the slot is drawn in the swatch colour, or the tint
    // without one. A faint 0.5-point ring inset by half its width keeps the stroke on the dot's
    // edge.
    if (!m_content.icon.isNull()) {
        const QPixmap pixmap = m_content.icon.pixmap(QSize(int(kIconSide), int(kIconSide)), devicePixelRatioF());
        painter.drawPixmap(slot, pixmap, QRectF(pixmap.rect()));
    } else {
        const QRectF dot = slot.adjusted(5, 5, -5, -5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_content.swatch.value_or(m_content.tint).resolve(this));
        painter.drawEllipse(dot);
        painter.setPen(QPen(QColor(0, 0, 0, 31), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));
    }

    const qreal left = slot.right() + kSpacing;
    const qreal right = width() - kSidePadding;
    // The text line and the bar are centred vertically as one block.
    const qreal top = middle - (textLine() + kLineSpacing + kBarHeight) / 2;
    const QRectF line(left, top, right - left, textLine());
    // From the trailing end: the percentage in its column, the desktop's default spacing, the value, then the
    // name in what is left.
    painter.setFont(percentFont());
    painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
    const QRectF percent(right - percentWidth(), line.top(), percentWidth(), line.height());
    painter.drawText(percent, Qt::AlignRight | Qt::AlignVCenter, percentText());
    // A negative metric from the style is taken as no gap.
    const qreal spacing = std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
    const qreal valueWidth = QFontMetricsF(valueFont()).horizontalAdvance(m_content.value);
    const QRectF value(percent.left() - spacing - valueWidth, line.top(), valueWidth, line.height());
    painter.setFont(valueFont());
    painter.setPen(Theme::primary().resolve(this));
    painter.drawText(value, Qt::AlignRight | Qt::AlignVCenter, m_content.value);
    // The name gets whatever width is left after the value and the gap, elided at the end, and
    // none when the value takes it all.
    const qreal nameRoom = std::max<qreal>(0, value.left() - kValueGap - left);
    painter.setFont(nameFont());
    painter.drawText(QRectF(left, line.top(), nameRoom, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(nameFont()).elidedText(m_content.name, Qt::ElideRight, nameRoom));

    // The track spans the full text width under the line at low opacity; the tinted bar is drawn
    // over it from the leading end.
    const QRectF track(left, line.bottom() + kLineSpacing, right - left, kBarHeight);
    painter.fillPath(Shapes::capsule(track), Theme::primary().withOpacity(0.06).resolve(this));
    const QRectF bar(track.left(), track.top(), barWidth(track.width(), m_content.fill), kBarHeight);
    painter.fillPath(Shapes::capsule(bar), m_content.tint.withOpacity(0.85).resolve(this));
}
