// LayerWidget.cpp: painting the layer tree in the widget's paint events.
#include "motion/LayerWidget.h"

#include <QPaintEvent>
#include <QPainter>

LayerWidget::LayerWidget(Animator &animator, QWidget *parent)
    : QWidget(parent)
    , m_host(animator)
{
    m_host.setSize(size());
    m_host.onRepaint = [this](const QRegion &region) { update(region); };
}

void LayerWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // A translucent window was cleared for this paint; a child widget shows its parent underneath.
    if (isWindow() && testAttribute(Qt::WA_TranslucentBackground))
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const LayerHost::Piece &piece : m_host.renderPieces(event->region(), devicePixelRatioF()))
        painter.drawImage(piece.rect.topLeft(), piece.image);
}

void LayerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_host.setSize(size());
}
