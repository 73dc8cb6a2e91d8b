// RecordingsGrid.cpp: the column arithmetic, the lazy making of cards for the rows in view, and the content
// widget that paints the cards' shadows beneath them.
#include "recordings/RecordingsGrid.h"

#include "recordings/RecordingCard.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <cmath>

// The scrolled content: the cards are its children; it paints their shadows under them.
class RecordingsGrid::Content : public QWidget
{
public:
    // Holds the grid by reference; the grid's scroll area owns this widget through setWidget, so
    // the grid outlives it.
    explicit Content(RecordingsGrid &grid)
        : m_grid(grid)
    {
    }

protected:
    // Children paint after their parent, so shadows drawn here end up under the cards. Only
    // visible cards whose shadow area meets the dirty rect are drawn.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        for (RecordingCard *card : m_grid.m_cards) {
            if (!card->isVisible())
                continue;
            // The card's geometry is widened by the shadow reach on every side, so a repaint that
            // touches only the shadow still draws it.
            const QRect reach = card->geometry().adjusted(-RecordingCard::kShadowReach, -RecordingCard::kShadowReach,
                RecordingCard::kShadowReach, RecordingCard::kShadowReach);
            if (!event->rect().intersects(reach))
                continue;
            // save and restore keep each card's translation from adding to the next one's, so
            // paintShadow always draws from its own card's top-left corner.
            painter.save();
            painter.translate(card->pos());
            card->paintShadow(painter);
            painter.restore();
        }
    }

private:
    RecordingsGrid &m_grid;
};

int RecordingsGrid::columnCount(qreal width)
{
    // Each column needs the minimum width plus one gap, and the last column needs no gap, so one
    // gap is added to the width first. Width 600 gives 616 / 212 = 2.9, so 2 columns; width 100
    // gives 0, which is raised to 1.
    return std::max(1, int(std::floor((width + kColumnSpacing) / (kMinColumnWidth + kColumnSpacing))));
}

qreal RecordingsGrid::columnWidth(qreal width, int columns)
{
    columns = std::max(1, columns);
    // Columns below 1 count as 1, so there is no division by zero. For width 600 and 2 columns,
    // (600 − 16) / 2 = 292, capped to 260. The floor of 1 keeps a very narrow grid from getting
    // zero or negative widths.
    return std::clamp((width - kColumnSpacing * (columns - 1)) / columns, qreal(1), kMaxColumnWidth);
}

RecordingsGrid::RecordingsGrid(RecordingLibrary &library, const RecordingActions &actions, Scheduler &scheduler,
    RecordingCardLoader::Readers readers, QWidget *parent)
    : QScrollArea(parent)
    , m_library(library)
    , m_actions(actions)
    , m_scheduler(scheduler)
    , m_readers(std::move(readers))
    , m_content(new Content(*this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content is not resized by the scroll area; relayout sets its size from the rows.
    setWidgetResizable(false);
    // The window's background shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(m_content);
    m_content->setAutoFillBackground(false); // setWidget turns it on
    // Scrolling brings new rows into view, and those rows need cards made and the others hidden.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RecordingsGrid::updateVisibleCards);
}

RecordingsGrid::~RecordingsGrid() = default;

// Cards whose path has left the list are deleted. Cards still listed get their new item, so a
// changed date or size keeps the card. No cards are made here: relayout, through
// updateVisibleCards, makes cards for the rows in view.
void RecordingsGrid::setItems(const QList<RecordingLibrary::Item> &items)
{
    m_items = items;
    QSet<QString> listed;
    for (const RecordingLibrary::Item &item : items)
        listed.insert(item.path);
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!listed.contains(it.key())) {
            // The card is deleted before its entry is erased; erase returns the next iterator, so
            // the loop must not advance it again.
            delete it.value();
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    for (const RecordingLibrary::Item &item : items)
        if (RecordingCard *card = m_cards.value(item.path))
            card->setItem(item);
    relayout();
}

QList<RecordingCard *> RecordingsGrid::cards() const
{
    // The order follows m_items, not the hash. Items whose card has not been made yet are skipped.
    QList<RecordingCard *> out;
    for (const RecordingLibrary::Item &item : m_items)
        if (RecordingCard *card = m_cards.value(item.path))
            out.append(card);
    return out;
}

RecordingCard *RecordingsGrid::card(const QString &path) const
{
    return m_cards.value(path);
}

QRect RecordingsGrid::cardRect(int index) const
{
    // Cards fill rows left to right. With 2 columns, index 3 is row 1, column 1: x = m_left +
    // (width + 16), y = 20 + (height + 18). The width is floored so a card never spills past its
    // column.
    const int row = index / m_columns;
    const int column = index % m_columns;
    const qreal x = m_left + column * (m_columnWidth + kColumnSpacing);
    const qreal y = kInset + row * (m_cardHeight + kRowSpacing);
    return QRect(int(std::round(x)), int(std::round(y)), int(std::floor(m_columnWidth)), m_cardHeight);
}

void RecordingsGrid::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void RecordingsGrid::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // Relaid on show as well as on resize, because the viewport's width may not have been final
    // before the grid first showed.
    relayout();
}

void RecordingsGrid::relayout()
{
    // The scroll bar takes room only while it shows, so the width is the viewport's.
    const qreal available = viewport()->width() - 2 * kInset;
    m_columns = columnCount(available);
    m_columnWidth = columnWidth(available, m_columns);
    // Columns that reach their widest sit in the middle.
    const qreal used = m_columns * m_columnWidth + (m_columns - 1) * kColumnSpacing;
    // For 300 available, there is 1 column, capped at 260, so 260 is used and m_left = 20 + 20 =
    // 40.
    m_left = kInset + std::max<qreal>(0, (available - used) / 2);
    // The height is taken from the same floored width that cardRect gives the card.
    m_cardHeight = RecordingCard::heightFor(int(std::floor(m_columnWidth)));
    // Rounds up: 5 items in 2 columns make 3 rows.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    // With no items the content's height is 0. Otherwise it is both insets plus each row and the
    // gaps between rows.
    const int height = rows == 0 ? 0 : int(std::ceil(2 * kInset + rows * m_cardHeight + (rows - 1) * kRowSpacing));
    // The content takes the viewport's width, so it never needs horizontal scrolling.
    m_content->resize(viewport()->width(), height);
    // Only cards already made are moved here; the rest are created at their rect in
    // updateVisibleCards.
    for (int i = 0; i < m_items.size(); ++i)
        if (RecordingCard *card = m_cards.value(m_items[i].path))
            card->setGeometry(cardRect(i));
    updateVisibleCards();
    m_content->update();
}

void RecordingsGrid::updateVisibleCards()
{
    // With no items, setItems has already deleted every card, so there is nothing to hide or make.
    if (m_items.isEmpty())
        return;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const qreal pitch = m_cardHeight + kRowSpacing;
    // The rows touched by the viewport. With card height 200 (pitch 218), top 500 and height 600,
    // the first row is floor(480 / 218) = 2 and the last is floor(1080 / 218) = 4.
    const int firstRow = std::max(0, int(std::floor((top - kInset) / pitch)));
    const int lastRow = std::max(firstRow, int(std::floor((bottom - kInset) / pitch)));
    const int first = firstRow * m_columns;
    // The last index is clamped to the last item, because the final row may be short or past the
    // list.
    const int last = std::min(int(m_items.size()) - 1, (lastRow + 1) * m_columns - 1);
    QSet<QString> shown;
    for (int i = first; i <= last; ++i)
        shown.insert(m_items[i].path);
    // Every made card is told whether it is in view and is shown or hidden to match. Cards out of
    // view stay in the hash.
    for (RecordingCard *card : std::as_const(m_cards)) {
        const bool inView = shown.contains(card->item().path);
        card->setInView(inView);
        card->setVisible(inView);
    }
    // Cards are made only for visible items that have none yet. They are parented to the content,
    // so they are deleted with it, and keyed by path for later reuse.
    for (int i = first; i <= last; ++i) {
        const RecordingLibrary::Item &item = m_items[i];
        if (m_cards.contains(item.path))
            continue;
        auto *card = new RecordingCard(item, m_library, m_actions, m_scheduler, m_readers, m_content);
        card->setGeometry(cardRect(i));
        card->show();
        card->setInView(true);
        m_cards.insert(item.path, card);
    }
}
