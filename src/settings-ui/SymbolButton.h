// SymbolButton.h: a plain button that is only a symbol of the program's set, sized for a font size and tinted
// with a theme colour (a row's remove button): no face, dimmed while pressed. Its tooltip and accessible name
// say what it does. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QAbstractButton>

class SymbolButton : public QAbstractButton
{
    Q_OBJECT

public:
    SymbolButton(const QString &symbol, qreal fontSize, const DynamicColor &color, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_symbol;
    DynamicColor m_color;
    qreal m_side;
    bool m_keyboardFocus = false;
};
