// ExplainRow.h: one explanation on the tour's input-access page: a coloured symbol tile, then a semibold
// title over a detail in the secondary colour that wraps onto as many lines as it needs. One element for
// assistive technology, which reads the title and the detail together. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QWidget>

class TextLabel;

class ExplainRow : public QWidget
{
    Q_OBJECT

public:
    ExplainRow(const QString &symbol, const DynamicColor &tint, const QString &title, const QString &detail,
        QWidget *parent = nullptr);

    static constexpr int kSpacing = 12;
    static constexpr int kLineSpacing = 2;

    TextLabel *title() const { return m_title; }
    TextLabel *detail() const { return m_detail; }

private:
    TextLabel *m_title;
    TextLabel *m_detail;
};
