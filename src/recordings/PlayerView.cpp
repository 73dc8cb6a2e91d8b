// PlayerView.cpp: painting the current frame and starting the drag of the file.
#include "recordings/PlayerView.h"

#include "media/MoviePlayer.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

PlayerView::PlayerView(MoviePlayer *player, QWidget *parent)
    : QWidget(parent)
{
    setPlayer(player);
}

void PlayerView::setPlayer(MoviePlayer *player)
{
    // Passing the current player again neither reconnects nor repaints.
    if (player == m_player)
        return;
    // The old player's frame signal is cut before switching, so it stops repainting this view. On
    // the first call the connection is empty and nothing is cut.
    disconnect(m_frames);
    m_player = player;
    if (player)
        m_frames = connect(player, &MoviePlayer::frameChanged, this, qOverload<>(&QWidget::update));
    update();
}

QRectF PlayerView::fittedRect(const QSizeF &frame, const QRectF &area)
{
    if (frame.isEmpty() || area.isEmpty())
        return area;
    // Uses the smaller of the two ratios so the whole frame fits. A 1920×1080 frame in a 400×300
    // area gives min(0.208, 0.278): 400×225, placed 37.5 down. An empty frame or area returns the
    // area itself.
    const qreal scale = std::min(area.width() / frame.width(), area.height() / frame.height());
    const QSizeF size = frame * scale;
    return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(), size.height());
}

void PlayerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath outline;
    outline.addRoundedRect(box, kCornerRadius, kCornerRadius);
    // The black fill lies under the frame, so the bars around a fitted frame stay black.
    painter.fillPath(outline, Qt::black);
    if (m_player) {
        const QImage frame = m_player->currentFrame();
        if (!frame.isNull()) {
            painter.save();
            // Clipping to the rounded outline keeps the frame's square corners inside the curve.
            painter.setClipPath(outline);
            painter.drawImage(fittedRect(QSizeF(frame.size()), box), frame);
            painter.restore();
        }
    }
    QPainterPath rim;
    // Inset half a pixel so the 1-pixel pen falls on whole pixels inside the widget; the radius
    // shrinks by the same half.
    rim.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5, kCornerRadius - 0.5);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.1f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rim);
}

void PlayerView::mousePressEvent(QMouseEvent *event)
{
    // Only a left press with a dragPath set arms a drag; any other press gets default handling.
    if (event->button() != Qt::LeftButton || !dragPath) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressAt = event->position().toPoint();
    event->accept();
}

void PlayerView::mouseMoveEvent(QMouseEvent *event)
{
    // The drag waits until the pointer has moved the platform's drag distance, measured as a
    // Manhattan length.
    if (!m_pressed || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Disarming first means one press starts at most one drag.
    m_pressed = false;
    // The path is read at drag time; an empty path starts no drag.
    const QString path = dragPath ? dragPath() : QString();
    if (path.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QImage frame = m_player ? m_player->currentFrame() : QImage();
    if (!frame.isNull())
        drag->setPixmap(QPixmap::fromImage(frame.scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    drag->exec(Qt::CopyAction);
}

void PlayerView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing disarms, so a later move without a press starts nothing.
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}
