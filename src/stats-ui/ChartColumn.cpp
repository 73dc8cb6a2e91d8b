// ChartColumn.cpp: the column's track, bar and initial, painted.
#include "stats-ui/ChartColumn.h"

#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

QFont initialFont(bool bold)
{
    // Today's initial is drawn bold and the others medium; sizeHint measures the bold font, so
    // every column reserves the taller line and a column's height stays the same whichever look it
    // has.
    return Theme::font(ChartColumn::kInitialSize, bold ? QFont::Bold : QFont::Medium);
}

} // namespace

ChartColumn::ChartColumn(const QString &key, qreal barHeight, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
    , m_fullHeight(barHeight)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void ChartColumn::setLook(const Look &look)
{
    // Look has a defaulted ==, so a look equal in every field, the optional fill included, returns
    // here without a repaint.
    if (look == m_look)
        return;
    m_look = look;
    update();
}

void ChartColumn::setLabel(const QString &label)
{
    setToolTip(label);
    setAccessibleName(label);
}

void ChartColumn::placeRow(QHBoxLayout *row, QList<ChartColumn *> &columns, const QStringList &keys, qreal barHeight,
    StatsCharts::Hover &hover, QObject *context, const std::function<void()> &changed)
{
    // The existing columns are kept only when they hold exactly these keys in this order: for
    // example, columns "a","b" with keys "a","b" return at once, while keys "b","a" rebuild all of
    // them. Keeping them also keeps their connections.
    bool same = keys.size() == columns.size();
    for (qsizetype i = 0; same && i < keys.size(); ++i)
        same = columns.at(i)->key() == keys.at(i);
    if (same)
        return;
    qDeleteAll(columns);
    columns.clear();
    for (const QString &key : keys) {
        auto *column = new ChartColumn(key, barHeight);
        // The lambdas hold `hover` by reference, so it must outlive the columns; `context` is the
        // receiver of these connections. `changed` runs only when enter or leave reports a change.
        QObject::connect(column, &ChartColumn::entered, context, [&hover, changed](const QString &entered) {
            if (hover.enter(entered))
                changed();
        });
        QObject::connect(column, &ChartColumn::left, context, [&hover, changed](const QString &left) {
            if (hover.leave(left))
                changed();
        });
        row->addWidget(column, 1);
        columns.append(column);
    }
}

qreal ChartColumn::barHeight() const
{
    // A fraction of zero or below means no bar at all, which the clamp below would otherwise raise
    // to kMinimumBar.
    if (m_look.fraction <= 0)
        return 0;
    // For example, with a full height of 60, a fraction of 0.02 gives 1.2, raised to 4; 0.5 gives
    // 30; 1.5 gives 90, cut to 60.
    return std::clamp(m_fullHeight * m_look.fraction, kMinimumBar, m_fullHeight);
}

QSize ChartColumn::sizeHint() const
{
    return QSize(12, int(std::ceil(m_fullHeight + kSpacing + QFontMetricsF(initialFont(true)).height())));
}

QSize ChartColumn::minimumSizeHint() const
{
    // A minimum width of 1 lets the row squeeze its columns as far as it needs, while the height
    // stays the full one from sizeHint.
    return QSize(1, sizeHint().height());
}

void ChartColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), m_fullHeight);
    // The whole track is painted first, so the bar lies over its lower part.
    painter.fillPath(Shapes::roundedRect(track, kCornerRadius), Theme::primary().withOpacity(0.045).resolve(this));
    const qreal bar = barHeight();
    if (bar > 0) {
        // The bar is anchored at the track's bottom: it starts m_fullHeight - bar from the top.
        const QRectF area(0, m_fullHeight - bar, width(), bar);
        if (m_look.gradient) {
            const QColor accent = Theme::accent().resolve(this);
            QColor top = accent;
            // The top stop is 0.8 of the accent's own alpha, so an accent that is already
            // translucent keeps the same proportion.
            top.setAlphaF(0.8f * accent.alphaF());
            QLinearGradient shade(area.topLeft(), area.bottomLeft());
            shade.setColorAt(0, top);
            shade.setColorAt(1, accent);
            painter.fillPath(Shapes::roundedRect(area, kCornerRadius), shade);
        } else if (m_look.fill) {
            painter.fillPath(Shapes::roundedRect(area, kCornerRadius), m_look.fill->resolve(this));
        }
    }
    painter.setPen(m_look.initialColor.resolve(this));
    painter.setFont(initialFont(m_look.initialBold));
    // The initial fills the space left under the track and the spacing.
    painter.drawText(QRectF(0, m_fullHeight + kSpacing, width(), height() - m_fullHeight - kSpacing),
        Qt::AlignHCenter | Qt::AlignTop, m_look.initial);
}

void ChartColumn::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Q_EMIT entered(m_key);
}

void ChartColumn::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Q_EMIT left(m_key);
}
