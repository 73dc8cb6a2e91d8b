// HeatMapGroup.cpp: the group's header, placeholder, grid and the line under it.
#include "stats-ui/HeatMapGroup.h"

#include "stats-ui/HeatLegend.h"
#include "stats-ui/HeatMap.h"
#include "stats-ui/StatsDates.h"
#include "theme/GroupHeader.h"
#include "theme/Icons.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The busiest sentence shrinks to this factor before it is cut.
constexpr qreal kBusiestShrink = 0.85;

// The bolt and the busiest sentence, shrinking to 85 % before it is cut.
class BusiestLine : public QWidget
{
public:
    BusiestLine() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

    void setText(const QString &text)
    {
        m_text = text;
        setAccessibleName(text);
        update();
    }

    QSize sizeHint() const override
    {
        // The preferred width is the symbol, a 6 px gap and the whole sentence; the height is one
        // text line.
        return QSize(int(std::ceil(symbolSide() + 6 + QFontMetricsF(font()).horizontalAdvance(m_text))),
            int(std::ceil(QFontMetricsF(font()).height())));
    }
    // The minimum width keeps only the symbol and the gap, so the layout may squeeze the sentence
    // down to nothing.
    QSize minimumSizeHint() const override { return QSize(int(symbolSide()) + 6, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = symbolSide();
        // The bolt is centred vertically at the left edge.
        Icons::paint(painter, QRectF(0, (height() - side) / 2, side, side), QStringLiteral("bolt.fill"),
            Theme::accent().resolve(this));
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        Theme::drawFittedText(painter, QRectF(side + 6, 0, width() - side - 6, height()),
            Qt::AlignLeft | Qt::AlignVCenter, m_text, font(), kBusiestShrink);
    }

private:
    static QFont font() { return Theme::font(11, QFont::Medium); }
    static qreal symbolSide() { return Icons::sideForFontSize(9); }

    QString m_text;
};

} // namespace

// The base gets no header. The header is made here, set with setHeader and kept in m_header, so
// setInsights can change its detail text later.
HeatMapGroup::HeatMapGroup(bool isSnapshot, QWidget *parent)
    : SettingsGroup(nullptr, parent)
    , m_header(new GroupHeader(QStringLiteral("When you click")))
{
    setHeader(m_header);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    m_placeholder = new TextLabel(QStringLiteral("Your busiest hours show up here after a day of clicking."),
        Theme::font(11.5), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::Wrap);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setMinimumHeight(60);
    column->addWidget(m_placeholder);

    m_grid = new QWidget;
    auto *grid = new QVBoxLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    m_map = new HeatMap(isSnapshot);
    grid->addWidget(m_map);
    auto *under = new QHBoxLayout;
    under->setSpacing(6);
    m_busiestLine = new BusiestLine;
    under->addWidget(m_busiestLine, 1);
    under->addSpacing(6);
    // The busiest line has stretch 1, so while it is shown it takes the spare width. While it is
    // hidden, this stretch takes it and keeps the legend at the right.
    under->addStretch(0); // takes the room only while the busiest line is hidden
    under->addWidget(new HeatLegend, 0, Qt::AlignVCenter);
    grid->addLayout(under);
    column->addWidget(m_grid);
    addRow(content);
    // Starting from empty insights sets the header, the placeholder and the grid's visibility
    // before any data arrives.
    setInsights(StatsInsights());
}

std::optional<QString> HeatMapGroup::detail(qint64 days)
{
    // Under 1 day gives none, 1 gives "Today" and 2 to 13 give "Last n days". From 14 days on,
    // whole weeks are used, rounded down: 20 days read "Last 2 weeks".
    if (days < 1)
        return std::nullopt;
    if (days == 1)
        return QStringLiteral("Today");
    if (days < 14)
        return QStringLiteral("Last %1 days").arg(days);
    return QStringLiteral("Last %1 weeks").arg(days / 7);
}

QString HeatMapGroup::busiestLine(const StatsInsights &insights)
{
    if (!insights.busiestSlot)
        return {};
    const StatsInsights::Slot &slot = *insights.busiestSlot;
    // The sentence is the plural row name and the slot's hour to the next. Row "Tuesday" at hour
    // 14 gives "Busiest: Tuesdays, 2 PM–3 PM".
    return QStringLiteral("Busiest: ") + insights.heatRowNames.value(slot.row) + QStringLiteral("s, ")
        + StatsDates::hour(slot.hour) + QStringLiteral("–") + StatsDates::hour(slot.hour + 1);
}

void HeatMapGroup::setInsights(const StatsInsights &insights)
{
    m_header->setDetail(detail(insights.heatDays).value_or(QString()));
    // Emptiness is judged by the peak, so a zero peak shows the placeholder in place of the grid.
    const bool empty = insights.heatPeak <= 0;
    m_placeholder->setVisible(empty);
    m_grid->setVisible(!empty);
    m_map->setInsights(insights);
    m_busiest = busiestLine(insights);
    // m_busiestLine is only ever the BusiestLine created in the constructor.
    static_cast<BusiestLine *>(m_busiestLine)->setText(m_busiest);
    // An empty sentence hides the line, and the spare stretch then takes its room.
    m_busiestLine->setVisible(!m_busiest.isEmpty());
}
