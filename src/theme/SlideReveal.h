// SlideReveal.h: a holder that brings its content in from its top edge with a fade, and takes it out the same
// way: while it opens, its height grows from 0 to the content's and the content slides down into view. The
// click-shortcut section shows the rhythm recorder in one. Under Reduce Motion it opens and closes at once.
// Main thread only.
#pragma once

#include "theme/Motion.h"

#include <QWidget>

#include <functional>

class AnimatedValue;
class QGraphicsOpacityEffect;

class SlideReveal : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of `content`; starts closed.
    explicit SlideReveal(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // 0 closed, 1 open; follows the motion while it moves.
    double progress() const;
    bool isClosing() const { return m_closing; }

    void open(const Motion &motion);
    // Closes, then calls `closed` once the content is out of view.
    void close(const Motion &motion, std::function<void()> closed);
    // Opens (showing the holder first) or closes (hiding it once closed, so its layout keeps no spacing for it).
    // A motion of no duration does it at once.
    void setOpen(bool open, const Motion &motion);
    // Whether it is open or on its way open.
    bool isOpen() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int contentHeight(int width) const;
    void follow();

    QWidget *m_content;
    AnimatedValue *m_progress;
    QGraphicsOpacityEffect *m_fade;
    bool m_closing = false;
    std::function<void()> m_closed;
};
