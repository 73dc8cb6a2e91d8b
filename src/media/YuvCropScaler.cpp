// YuvCropScaler.cpp: each plane in two passes per output row: the two source rows around it blended into a
// work row (one multiply per sample, which the compiler vectorizes), then each output sample from the two
// work-row samples around it. Weights are in 256ths, as Qt's bilinear drawing uses.
#include "media/YuvCropScaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kOne = 256; // a whole weight

// Where the centre of output sample `i` of `count` falls in source samples, for a crop from `start` of
// `length`: the left (or upper) source sample, clamped to the plane, and the next one's weight.
struct Tap
{
    int index = 0;
    int weight = 0;
};

Tap tap(int i, int count, double start, double length, int size)
{
    const double at = std::clamp(start + (i + 0.5) * length / count - 0.5, 0.0, double(size - 1));
    Tap t;
    t.index = int(at);
    t.weight = int(std::lround((at - t.index) * kOne));
    if (t.weight == kOne) {
        ++t.index;
        t.weight = 0;
    }
    if (t.index >= size - 1) {
        t.index = size - 1;
        t.weight = 0;
    }
    return t;
}

bool isFinite(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

void fill(std::uint8_t *plane, int stride, int width, int height, std::uint8_t value)
{
    for (int y = 0; y < height; ++y)
        std::memset(plane + std::ptrdiff_t(y) * stride, value, std::size_t(width));
}

} // namespace

void YuvCropScaler::scale(const AVFrame *source, const QRectF &crop, AVFrame *output)
{
    const int width = output->width;
    const int height = output->height;
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    if (!isFinite(crop) || !(crop.width() > 0) || !(crop.height() > 0) || source->width <= 0
        || source->height <= 0) {
        // Black in video range.
        fill(output->data[0], output->linesize[0], width, height, 16);
        fill(output->data[1], output->linesize[1], chromaWidth, chromaHeight, 128);
        fill(output->data[2], output->linesize[2], chromaWidth, chromaHeight, 128);
        return;
    }
    if (crop == QRectF(0, 0, source->width, source->height) && width == source->width && height == source->height
        && av_frame_copy(output, source) >= 0)
        return;
    scalePlane(source->data[0], source->linesize[0], source->width, source->height, crop, output->data[0],
        output->linesize[0], width, height);
    const QRectF chromaCrop(crop.x() / 2, crop.y() / 2, crop.width() / 2, crop.height() / 2);
    const int sourceChromaWidth = (source->width + 1) / 2;
    const int sourceChromaHeight = (source->height + 1) / 2;
    for (int plane : {1, 2})
        scalePlane(source->data[plane], source->linesize[plane], sourceChromaWidth, sourceChromaHeight, chromaCrop,
            output->data[plane], output->linesize[plane], chromaWidth, chromaHeight);
}

void YuvCropScaler::scalePlane(const std::uint8_t *source, int sourceStride, int sourceWidth, int sourceHeight,
    const QRectF &crop, std::uint8_t *output, int outputStride, int outputWidth, int outputHeight)
{
    m_columns.resize(std::size_t(outputWidth));
    m_columnWeights.resize(std::size_t(outputWidth));
    for (int x = 0; x < outputWidth; ++x) {
        const Tap t = tap(x, outputWidth, crop.x(), crop.width(), sourceWidth);
        m_columns[std::size_t(x)] = t.index;
        m_columnWeights[std::size_t(x)] = std::uint16_t(t.weight);
    }
    // The source columns the output reads; the one after the last is read with no weight.
    const int first = m_columns.front();
    const int last = std::min(m_columns.back() + 1, sourceWidth - 1);
    m_row.assign(std::size_t(sourceWidth) + 1, 0);
    std::uint16_t *row = m_row.data();
    const int *columns = m_columns.data();
    const std::uint16_t *weights = m_columnWeights.data();
    for (int y = 0; y < outputHeight; ++y) {
        const Tap t = tap(y, outputHeight, crop.y(), crop.height(), sourceHeight);
        const std::uint8_t *upper = source + std::ptrdiff_t(t.index) * sourceStride;
        const std::uint8_t *lower = t.weight ? upper + sourceStride : upper;
        const unsigned lowerWeight = unsigned(t.weight);
        const unsigned upperWeight = unsigned(kOne) - lowerWeight;
        for (int i = first; i <= last; ++i)
            row[i] = std::uint16_t(upper[i] * upperWeight + lower[i] * lowerWeight);
        std::uint8_t *out = output + std::ptrdiff_t(y) * outputStride;
        for (int x = 0; x < outputWidth; ++x) {
            const int c = columns[x];
            const unsigned w = weights[x];
            out[x] = std::uint8_t((row[c] * (unsigned(kOne) - w) + row[c + 1] * w + 32768u) >> 16);
        }
    }
}
