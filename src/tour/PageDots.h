// PageDots.h: one dot per tour page in the window's title strip: the current page a wide accent capsule
// (18 x 6), the others small grey dots (6 x 6), 6 px apart; a page change slides with the tour's step
// spring (an ease-out of 0.15 s under Reduce Motion). Read as one element, "Step 2 of 4". Main thread only.
#pragma once

#include <QList>
#include <QWidget>

class AnimatedValue;

class PageDots : public QWidget
{
    Q_OBJECT

public:
    explicit PageDots(QWidget *parent = nullptr);

    static constexpr qreal kHeight = 6;
    static constexpr qreal kDotWidth = 6;
    static constexpr qreal kCurrentWidth = 18;
    static constexpr qreal kSpacing = 6;

    int count() const { return int(m_current.size()); }
    int index() const { return m_index; }
    // Width of dot `i` as drawn now.
    qreal dotWidth(int i) const;

    void set(int count, int index);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<AnimatedValue *> m_current; // 1 for the current page, 0 for the others
    int m_index = -1;
};
