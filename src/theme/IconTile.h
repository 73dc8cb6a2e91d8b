// IconTile.h: the 24-point coloured tile at the start of a settings row: a softly rounded square with a
// top-to-bottom shade of its colour and a white symbol on it. Decoration only: assistive technology skips
// it, the row's title speaks for it. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QWidget>

class IconTile : public QWidget
{
    Q_OBJECT

public:
    IconTile(const QString &symbol, const DynamicColor &color, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    const DynamicColor &color() const { return m_color; }
    void setSymbol(const QString &symbol);
    void setColor(const DynamicColor &color);

    static constexpr int kSide = 24;
    static constexpr qreal kCornerRadius = 6;
    static constexpr qreal kSymbolSize = 12; // the symbol's font size

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    DynamicColor m_color;
};
