// PaneScrollArea.h: the scrolling column of a settings pane: vertical only, no frame, no background of its
// own, with a thin scroll bar drawn over the column's right margin while the content is taller than the
// pane, so the rows keep their full width whether or not it shows. Pieces are stacked top to bottom and the
// rest of the height stays empty below them; the column never scrolls sideways, and a focused control that
// hides leaves the focus with the pane. Main thread only.
#pragma once

#include <QMargins>
#include <QScrollArea>

class QVBoxLayout;

class PaneScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    // The column is padded by `padding` and puts `spacing` between its pieces.
    explicit PaneScrollArea(const QMargins &padding, int spacing, QWidget *parent = nullptr);

    // Appends a piece below the others, `topPadding` further down than the spacing alone; the column takes
    // ownership. A hidden piece without top padding takes no room and no spacing.
    void addPiece(QWidget *piece, int topPadding = 0);
    // The column's stack (its last item is the stretch that keeps the pieces at the top).
    QVBoxLayout *column() const { return m_column; }
    // The overlay scroll bar; visible exactly while the content overflows.
    QWidget *overlayBar() const { return m_bar; }

    static constexpr int kBarWidth = 11; // the bar's hit area along the right edge
    static constexpr qreal kThumbWidth = 6;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void placeBar();

    QVBoxLayout *m_column;
    QWidget *m_bar;
};
