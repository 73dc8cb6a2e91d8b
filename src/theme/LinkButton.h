// LinkButton.h: a text action that reads as a link: accent-coloured text of the given size with no frame,
// optionally led by a symbol, a pointing-hand cursor, an underline while the pointer is over it, dimmed while pressed.
// Main thread only.
#pragma once

#include <QAbstractButton>

class LinkButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit LinkButton(const QString &text, qreal fontSize = 13, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    // A symbol before the text (empty: none), in the text's colour.
    void setSymbol(const QString &symbol);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    qreal m_fontSize;
    QString m_symbol;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};
