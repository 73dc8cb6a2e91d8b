// EdgeFade.h: a strip laid over the trailing edge of a sideways-scrolling row that fades from clear to the
// pane's background, so that items scrolled under that edge fade out instead of being cut. It takes no
// input. Main thread only.
#pragma once

#include <QWidget>

class EdgeFade : public QWidget
{
    Q_OBJECT

public:
    explicit EdgeFade(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
