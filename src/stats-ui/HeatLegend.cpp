// HeatLegend.cpp: the legend's words and swatches, painted.
#include "stats-ui/HeatLegend.h"

#include "stats-ui/HeatMap.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSpacing = 3;
// Each level is a value against a peak of 100, passed to heatColour. The swatches therefore follow
// the same square-root opacity curve as the grid cells.
constexpr int kLevels[] = {0, 25, 50, 75, 100}; // of a peak of 100

QFont legendFont()
{
    return Theme::font(9.5);
}

} // namespace

HeatLegend::HeatLegend(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize HeatLegend::sizeHint() const
{
    const QFontMetricsF metrics(legendFont());
    // The width is the two words, five swatches and six gaps: one gap after "Less" and one after
    // each swatch, as the paint loop advances.
    const qreal width = metrics.horizontalAdvance(QStringLiteral("Less")) + metrics.horizontalAdvance(QStringLiteral("More"))
        + 5 * kSwatch + 6 * kSpacing;
    // The height is the taller of a text line and a swatch.
    return QSize(int(std::ceil(width)), int(std::ceil(std::max(metrics.height(), kSwatch))));
}

void HeatLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(legendFont());
    painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
    const QFontMetricsF metrics(legendFont());
    qreal x = 0;
    const QRectF line(0, 0, width(), height());
    // "Less" is drawn from the left edge. x then moves past it and one gap.
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Less"));
    x += metrics.horizontalAdvance(QStringLiteral("Less")) + kSpacing;
    for (const int level : kLevels) {
        // Each swatch is centred vertically in the widget.
        const QRectF swatch(x, (height() - kSwatch) / 2, kSwatch, kSwatch);
        painter.fillPath(Shapes::roundedRect(swatch, 2), HeatMap::heatColour(level, 100).resolve(this));
        x += kSwatch + kSpacing;
    }
    // "More" takes the room left after the last swatch's gap.
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("More"));
}
