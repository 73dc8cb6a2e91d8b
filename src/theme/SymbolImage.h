// SymbolImage.h: one symbol of the program's set standing beside text, sized for a font size (as symbols sit
// in a line of text) and tinted with a theme colour, centred in a frame of a given width. Decoration for
// assistive technology. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QWidget>

class SymbolImage : public QWidget
{
    Q_OBJECT

public:
    // `frameWidth` 0: as wide as the symbol.
    SymbolImage(
        const QString &name, qreal fontSize, const DynamicColor &color, int frameWidth = 0, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    const DynamicColor &color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    DynamicColor m_color;
    qreal m_side;
    int m_frameWidth;
};
