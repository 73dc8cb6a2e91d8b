// YearRow.h: a row of the year group and of the recording habits group: a symbol disc, a title over a detail
// line, and the value at the trailing end. One element for assistive technology. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QWidget>

class YearRow : public QWidget
{
    Q_OBJECT

public:
    YearRow(const QString &symbol, const DynamicColor &tint, const QString &title, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    QString detail() const { return m_detail; }
    void set(const QString &value, const QString &detail);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kDividerInset = 44;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    DynamicColor m_tint;
    QString m_title;
    QString m_value;
    QString m_detail;
};
