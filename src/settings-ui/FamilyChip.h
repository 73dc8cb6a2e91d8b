// FamilyChip.h: one chip of the sound picker's family switcher: the family's title, semibold and primary
// while its family is on show, medium and secondary otherwise, with a small accent dot while it holds the
// current sound but is not on show. The pill behind the chosen chip is the switcher's. Main thread only.
#pragma once

#include <QAbstractButton>

class FamilyChip : public QAbstractButton
{
    Q_OBJECT

public:
    FamilyChip(const QString &familyID, const QString &title, QWidget *parent = nullptr);

    QString familyID() const { return m_familyID; }
    bool isChosen() const { return m_chosen; }
    bool showsDot() const { return m_dot; }

    void setChosen(bool chosen);
    void setDot(bool dot);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr qreal kHeight = 26;
    static constexpr qreal kPadding = 11;
    static constexpr qreal kDotSide = 5;
    static constexpr qreal kDotGap = 5;

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QFont titleFont() const;

    QString m_familyID;
    bool m_chosen = false;
    bool m_dot = false;
    bool m_keyboardFocus = false;
};
