// StatsNote.h: a one-line note of the Stats tab (the paused note): a symbol and a sentence on a faint
// rounded band of the symbol's colour, exactly 28 high. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QWidget>

class StatsNote : public QWidget
{
    Q_OBJECT

public:
    StatsNote(const QString &symbol, const DynamicColor &tint, const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHeight = 28;
    static constexpr qreal kCornerRadius = 8;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    DynamicColor m_tint;
    QString m_text;
};
