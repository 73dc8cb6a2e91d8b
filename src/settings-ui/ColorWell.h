// ColorWell.h: the small well at the end of a colour row: it shows a colour and, when clicked, opens the
// desktop-independent colour dialog (no alpha) titled with the well's accessible name. The dialog is modal;
// `picked` reports the colour only when the user presses OK, so nothing changes while the user tries colours
// in it. Main thread only.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QColorDialog>
#include <QPointer>


class ColorWell : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ColorWell(QWidget *parent = nullptr);
    ~ColorWell() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // The open dialog, or null.
    QColorDialog *dialog() const { return m_dialog; }

    static constexpr int kWidth = 34;
    static constexpr int kHeight = 20;

    QSize sizeHint() const override { return {kWidth, kHeight}; }

Q_SIGNALS:
    // The user pressed OK in the dialog with this colour.
    void picked(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void openDialog();

    QColor m_color;
    QPointer<QColorDialog> m_dialog;
    bool m_keyboardFocus = false;
};
