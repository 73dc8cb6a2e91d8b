// Rise.h: the staggered reveal of a page's elements in the tour and the what's-new window. It wraps one
// element, draws it transparent and 12 px low until it appears, then brings it up to full opacity in place
// over 0.42 s, starting 0.08 s + 0.06 s per step of `order` after it is first shown (elements are numbered
// top to bottom from 0); under Reduce Motion every element only fades in, together, in 0.15 s. It reveals
// itself once per life: a page shown again is a new page. Main thread only.
#pragma once

#include <QWidget>

class AnimatedValue;
class QGraphicsOpacityEffect;

class Rise : public QWidget
{
    Q_OBJECT

public:
    // Takes `content` as its child.
    Rise(QWidget *content, int order, QWidget *parent = nullptr);
    ~Rise() override;

    static constexpr double kDistance = 12;
    // Seconds from first being shown to the start of the reveal.
    static double delay(int order, bool reduceMotion);

    QWidget *content() const { return m_content; }
    int order() const { return m_order; }
    // 0 hidden, 1 revealed; the content's opacity.
    double progress() const;
    // How far below its place the content is drawn now.
    double offset() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    void start();

    QWidget *m_content;
    int m_order;
    bool m_reduceMotion;
    bool m_started = false;
    AnimatedValue *m_progress;
    QGraphicsOpacityEffect *m_opacity;
    quint64 m_delayTask = 0;
};

// Wraps `content` in a Rise of that order: the call every page makes for its elements.
Rise *rise(QWidget *content, int order);
