// RecordingsGrid.h: the recordings window's scrolling grid of cards, newest first: as many columns as fit at
// widths from 196 to 260 with 16 between them, rows 18 apart, 20 in from every side. Cards are made only
// for the rows that come into view and are kept per movie path, so a card keeps its poster and facts while
// its file's date or size changes; cards out of view stop loading. Owned by RecordingsView; main thread only.
#pragma once

#include "recordings/RecordingCardLoader.h"
#include "recordings/RecordingLibrary.h"

#include <QHash>
#include <QList>
#include <QScrollArea>

class RecordingCard;
class Scheduler;
struct RecordingActions;

class RecordingsGrid : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr qreal kMinColumnWidth = 196;
    static constexpr qreal kMaxColumnWidth = 260;
    static constexpr qreal kColumnSpacing = 16;
    static constexpr qreal kRowSpacing = 18;
    static constexpr qreal kInset = 20;

    // How many columns fit in `width` (the grid's width less its insets); at least one.
    static int columnCount(qreal width);
    // The width of each of `columns` columns in `width`, never more than the largest column.
    static qreal columnWidth(qreal width, int columns);

    // `library` and `actions` must outlive the grid.
    RecordingsGrid(RecordingLibrary &library, const RecordingActions &actions, Scheduler &scheduler,
        RecordingCardLoader::Readers readers, QWidget *parent = nullptr);
    ~RecordingsGrid() override;

    // Shows these recordings, in this order; cards of paths still listed are kept.
    void setItems(const QList<RecordingLibrary::Item> &items);
    const QList<RecordingLibrary::Item> &items() const { return m_items; }

    int columns() const { return m_columns; }
    // The cards made so far, in list order; those out of view are hidden.
    QList<RecordingCard *> cards() const;
    // The card of a path, or null when none was made for it.
    RecordingCard *card(const QString &path) const;
    // Where the card of list position `index` goes, in the scrolled content's coordinates.
    QRect cardRect(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class Content;

    void relayout();
    void updateVisibleCards();

    RecordingLibrary &m_library;
    const RecordingActions &m_actions;
    Scheduler &m_scheduler;
    RecordingCardLoader::Readers m_readers;
    Content *m_content;
    QList<RecordingLibrary::Item> m_items;
    QHash<QString, RecordingCard *> m_cards;
    int m_columns = 1;
    qreal m_columnWidth = kMinColumnWidth;
    qreal m_left = kInset;
    int m_cardHeight = 0;
};
