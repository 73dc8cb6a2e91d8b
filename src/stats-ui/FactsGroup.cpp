// FactsGroup.cpp: one row per fact, rebuilt when the facts change.
#include "stats-ui/FactsGroup.h"

#include "theme/GroupHeader.h"
#include "theme/Icons.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kSymbolFrame = 16;
constexpr qreal kTextSize = 11.5;

// The fact's symbol, centred in its 16-wide frame on the sentence's first line.
class FactSymbol : public QWidget
{
public:
    explicit FactSymbol(const QString &symbol)
        : m_symbol(symbol)
    {
        // The frame is one line of the sentence font high. Aligned to the top of the row, it puts
        // the symbol's centre on the sentence's first line.
        const int line = int(std::ceil(QFontMetricsF(Theme::font(kTextSize)).height()));
        setFixedSize(kSymbolFrame, line);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The icon side comes from font size 10 and is centred in the frame both ways.
        const qreal side = Icons::sideForFontSize(10);
        Icons::paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_symbol,
            Theme::accent().resolve(this));
    }

private:
    QString m_symbol;
};

} // namespace

FactsGroup::FactsGroup(QWidget *parent)
    : SettingsGroup(new GroupHeader(QStringLiteral("Fun facts"), QStringLiteral("From your numbers")), parent)
{
    auto *content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(12, 12, 12, 12);
    m_rows->setSpacing(9);
    addRow(content);
}

void FactsGroup::setFacts(const QList<StatsInsights::Fact> &facts)
{
    // Equal facts leave the rows untouched, so nothing is rebuilt or repainted.
    if (facts == m_facts)
        return;
    m_facts = facts;
    // Each top item is a row layout. Its symbol and label widgets are deleted first, then their
    // items, and then the row itself. item->widget() is null for a layout, and deleting null does
    // nothing.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QLayout *row = item->layout()) {
            while (QLayoutItem *piece = row->takeAt(0)) {
                delete piece->widget();
                delete piece;
            }
        }
        delete item->widget();
        delete item;
    }
    for (const StatsInsights::Fact &fact : facts) {
        auto *row = new QHBoxLayout;
        row->setSpacing(9);
        // Top alignment keeps the symbol on the first line while the sentence wraps to more lines.
        row->addWidget(new FactSymbol(fact.symbol), 0, Qt::AlignTop);
        // Stretch 1 gives the label all the width the symbol leaves, which sets where the sentence
        // wraps.
        row->addWidget(new TextLabel(fact.text, Theme::font(kTextSize), Theme::primary().withOpacity(0.85),
                           TextLabel::Lines::Wrap),
            1);
        m_rows->addLayout(row);
    }
}
