// ImageConversion.h: moves pictures between decoded or encoded FFmpeg frames and QImage through swscale. Its
// SIMD paths read and write whole blocks of pixels, past a row's last pixel (a 600-pixel row gets 608), so
// every picture swscale touches lies in a buffer FFmpeg allocated with the padding it needs, and a QImage
// made from one keeps that buffer with its own stride. Internal to src/platform; any thread.
#pragma once

#include "media/FfmpegOwners.h"

#include <QImage>
#include <QSize>

namespace ImageConversion {

// The decoded `frame` converted to a Format_RGB32 image of `size` (its own size when not valid or empty),
// through `scaler`, which is made or replaced to fit; null when it can't be converted.
QImage toImage(SwsPtr &scaler, const AVFrame *frame, QSize size = {});
// Converts `image` (any format; scaled to the frame's size when it differs) into `frame`, a writable
// frame of the encoder's YUV 4:2:0, through `scaler`, which is made or replaced to fit. False when it
// can't be converted.
bool toFrame(SwsPtr &scaler, const QImage &image, AVFrame *frame);

} // namespace ImageConversion
