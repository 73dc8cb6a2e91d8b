// LayerWidget.cpp: painting the layer tree in the widget's paint events.
#include "platform/LayerWidget.h"

#include <QPaintEvent>
#include <QPainter>

LayerWidget::LayerWidget(Animator &animator, QWidget *parent)
    : QWidget(parent)
    , m_host(animator)
{
    // Sized here, before any resize event arrives, so that the first paint already covers the
    // whole widget.
    m_host.setSize(size());
    m_host.onRepaint = [this](const QRegion &region) { update(region); };
}

void LayerWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The region is what onRepaint asked for through update(), joined with whatever Qt itself
    // exposed.
    m_host.paint(painter, event->region());
}

void LayerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_host.setSize(size());
}
