// SettingsGroup.h: the rounded box that groups the rows of a settings section, with an optional header above
// it (usually a GroupHeader). Rows touch one another; the RowDividers the caller adds between them are the
// only separation, and the box neither pads nor clips them. Main thread only.
#pragma once

#include <QWidget>

class QVBoxLayout;
class RowDivider;

class SettingsGroup : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsGroup(QWidget *header = nullptr, QWidget *parent = nullptr);

    QWidget *header() const { return m_header; }
    // The box holding the rows.
    QWidget *box() const { return m_box; }

    // Puts `header` above the box (null: none, and no gap); the group takes ownership.
    void setHeader(QWidget *header);
    // Appends a row (or any widget) to the box; the group takes ownership.
    void addRow(QWidget *row);
    // Appends a hairline with this inset.
    RowDivider *addDivider(qreal inset);

    static constexpr qreal kCornerRadius = 10;
    static constexpr int kHeaderSpacing = 6;

private:
    QVBoxLayout *m_layout;
    QWidget *m_header = nullptr;
    QWidget *m_box;
    QVBoxLayout *m_rows;
};
