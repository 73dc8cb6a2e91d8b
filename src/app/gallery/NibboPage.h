// NibboPage.h: the gallery's page of the mascot standing still: both skins at the three body sizes, drawn
// at backing scale 1 and at scale 2 (shown pixel for pixel, so twice as large), each with its effects
// surface behind it as the desktop places the two windows. Main thread only.
#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

class NibboPage : public QWidget
{
public:
    explicit NibboPage(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QImage> m_stills; // row by row as painted
};
