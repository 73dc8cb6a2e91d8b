// SwatchButton.h: one ready-made colour of a colour row: a 16-point dot of the colour with a faint dark rim,
// 2.5 points of room around it, and a 1.5-point accent ring at the edge while it is the stored colour. Only
// the round face takes clicks. A text that is no colour draws grey. Main thread only.
#pragma once

#include <QAbstractButton>

class SwatchButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SwatchButton(const QString &hex, QWidget *parent = nullptr);

    QString hex() const { return m_hex; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // What the dot is filled with: the colour the text names, or grey when it names none.
    QColor fill() const;

    static constexpr qreal kDot = 16;
    static constexpr qreal kPadding = 2.5;
    static constexpr qreal kRimWidth = 0.75;
    static constexpr qreal kRimOpacity = 0.18;
    static constexpr qreal kRingWidth = 1.5;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_hex;
    bool m_selected = false;
    bool m_keyboardFocus = false;
};
