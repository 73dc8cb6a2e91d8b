// ImageConversion.cpp: swscale between pictures in buffers of FFmpeg's own allocation.
#include "media/ImageConversion.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace {

// A frame of `size` in `format` with a buffer of FFmpeg's allocation: rows aligned and padded, and room
// after the last one, as swscale's block writes and reads need.
AvFramePtr paddedFrame(QSize size, AVPixelFormat format)
{
    AvFramePtr frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->format = format;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    return frame;
}

void releaseFrame(void *frame)
{
    AVFrame *owned = static_cast<AVFrame *>(frame);
    av_frame_free(&owned);
}

} // namespace

namespace ImageConversion {

QImage toImage(SwsPtr &scaler, const AVFrame *frame, QSize size)
{
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return {};
    const QSize out = size.isValid() && !size.isEmpty() ? size : QSize(frame->width, frame->height);
    scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height, AVPixelFormat(frame->format),
        out.width(), out.height(), AV_PIX_FMT_BGRA, SWS_AREA, nullptr, nullptr, nullptr));
    if (!scaler)
        return {};
    // Format_RGB32 is B, G, R, 0xff in memory on this little-endian machine, which is BGRA.
    AvFramePtr picture = paddedFrame(out, AV_PIX_FMT_BGRA);
    if (!picture)
        return {};
    if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, picture->data, picture->linesize)
        <= 0)
        return {};
    AVFrame *owned = picture.release();
    // The image shares the frame's buffer, with its stride, and frees the frame with its last copy.
    QImage image(owned->data[0], out.width(), out.height(), owned->linesize[0], QImage::Format_RGB32, &releaseFrame,
        owned);
    if (image.isNull())
        releaseFrame(owned);
    return image;
}

bool toFrame(SwsPtr &scaler, const QImage &image, AVFrame *frame)
{
    const QSize size(frame->width, frame->height);
    if (image.isNull() || size.isEmpty())
        return false;
    QImage source = image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32)
        source = source.convertToFormat(QImage::Format_RGB32);
    // swscale reads whole blocks past a row's end: the rows go into a padded buffer first.
    AvFramePtr picture = paddedFrame(size, AV_PIX_FMT_BGRA);
    if (!picture)
        return false;
    const std::size_t rowBytes = std::size_t(size.width()) * 4;
    for (int row = 0; row < size.height(); ++row)
        std::memcpy(picture->data[0] + std::ptrdiff_t(row) * picture->linesize[0], source.constScanLine(row), rowBytes);
    scaler.reset(sws_getCachedContext(scaler.release(), size.width(), size.height(), AV_PIX_FMT_BGRA, size.width(),
        size.height(), AVPixelFormat(frame->format), SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler)
        return false;
    return sws_scale(scaler.get(), picture->data, picture->linesize, 0, size.height(), frame->data, frame->linesize)
        > 0;
}

} // namespace ImageConversion
