// RecordCell.h: one cell of the records grid: a symbol disc, the record's title, its value (shrinking to
// 70 % before it is cut) and a detail line (to 85 %). One element for assistive technology. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QWidget>

class RecordCell : public QWidget
{
    Q_OBJECT

public:
    RecordCell(const QString &symbol, const DynamicColor &tint, const QString &title, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    QString detail() const { return m_detail; }
    void set(const QString &value, const QString &detail);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    DynamicColor m_tint;
    QString m_title;
    QString m_value;
    QString m_detail;
};
