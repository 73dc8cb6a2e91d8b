// RowDivider.h: the 1-point hairline between two rows of a settings group, starting `inset` points from the
// leading edge so that it lines up with the rows' text (48 after rows with an icon tile, 12 after compact
// rows). Main thread only.
#pragma once

#include <QWidget>

class RowDivider : public QWidget
{
    Q_OBJECT

public:
    explicit RowDivider(qreal inset, QWidget *parent = nullptr);

    qreal inset() const { return m_inset; }
    void setInset(qreal inset);

    // The insets the rows of the theme need.
    static constexpr qreal kSettingRowInset = 48;
    static constexpr qreal kCompactRowInset = 12;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_inset;
};
