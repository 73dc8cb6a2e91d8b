// PlayButton.h: the small round play button beside a row (22 points): a "play.fill" symbol, secondary on a
// faint disc, turning accent on the soft accent disc while the pointer rests on it (eased over
// Theme::hover). Its label is both the tooltip and the accessible name. Main thread only.
#pragma once

#include <QAbstractButton>

class AnimatedValue;

class PlayButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PlayButton(const QString &label, QWidget *parent = nullptr);

    // 0 at rest, 1 hovered; eased while it changes.
    double hoverAmount() const;

    static constexpr int kSide = 22;
    static constexpr qreal kSymbolSize = 8;

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    AnimatedValue *m_hover;
    bool m_keyboardFocus = false;
};
