// LayerWidget.h: a widget that shows a layer tree (the settings window's ripple preview, the pet's
// view); OverlayWindow builds on it for windows over the desktop. Main thread only.
#pragma once

#include "motion/LayerHost.h"

#include <QWidget>

class LayerWidget : public QWidget
{
public:
    explicit LayerWidget(Animator &animator, QWidget *parent = nullptr);

    LayerHost &host() { return m_host; }
    // The layer to draw into: the widget's own area, origin at its top left.
    Layer &rootLayer() { return m_host.root(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    LayerHost m_host;
};
