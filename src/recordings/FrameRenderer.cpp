// FrameRenderer.cpp: one QPainter draw with a fractional source rectangle and smooth transformation.
#include "recordings/FrameRenderer.h"

#include <QPainter>

namespace FrameRenderer {

QImage render(const QImage &source, const QRectF &crop, QSize output)
{
    QImage frame(output, QImage::Format_RGB32);
    if (frame.isNull())
        return frame;
    frame.fill(Qt::black);
    // A crop that isn't finite (from a damaged track, whatever the camera made of it) is no crop: Qt's
    // scaling would read far outside the source.
    if (source.isNull() || !CameraPath::isFinite(crop) || !(crop.width() > 0) || !(crop.height() > 0))
        return frame;
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(output)), source, crop);
    return frame;
}

QImage render(const QImage &source, const RenderPlan &plan, double time)
{
    return render(source, plan.crop(time), plan.outputSize());
}

std::shared_ptr<const MoviePlayer::Composition> composition(const RenderPlan &plan)
{
    return std::make_shared<const MoviePlayer::Composition>(
        [plan](const QImage &frame, double time) { return render(frame, plan, time); });
}

} // namespace FrameRenderer
