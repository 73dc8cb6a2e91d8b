// GalleryPage.h: every widget of the theme on one page, in one appearance, for people to look at and for
// screenshot tests: type, colours, rows and groups, controls, buttons, materials and the whole symbol set.
// Main thread only.
#pragma once

#include "platform/Appearance.h"

#include <QWidget>

class GalleryPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryPage(ColorScheme scheme, QWidget *parent = nullptr);

    ColorScheme scheme() const { return m_scheme; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorScheme m_scheme;
};
