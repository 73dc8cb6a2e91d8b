// YuvCropScaler.cpp: each plane in two passes: each source row the output needs scaled across once (an
// enlarged crop, as the clip and the zoomed copy are, reads a source row for several output rows), then each
// output row blended from the two scaled rows around it (one multiply per sample, which the compiler
// vectorizes). Weights are in 256ths, as Qt's bilinear drawing uses.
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
    // The step first: (i + 0.5) * length overflows to infinity for a length near the largest double, which
    // clamps to the last sample even for a crop wholly before the first. The step times i + 0.5 stays within it.
    const double at = std::clamp(start + (i + 0.5) * (length / count) - 0.5, 0.0, double(size - 1));
    Tap t;
    t.index = int(at);
    t.weight = int(std::lround((at - t.index) * kOne));
    if (t.weight == kOne) {
        ++t.index;
        t.weight = 0;
    }
    // The last sample is taken whole from the pair that ends with it, so that the next sample always exists.
    if (t.index >= size - 1) {
        t.index = std::max(0, size - 2);
        t.weight = size > 1 ? kOne : 0;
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
    const int *columns = m_columns.data();
    const std::uint16_t *weights = m_columnWeights.data();
    // Two source rows scaled across, 256 times the sample, and which rows they are.
    m_rows.resize(2 * std::size_t(outputWidth));
    std::uint16_t *rows[2] = {m_rows.data(), m_rows.data() + outputWidth};
    int held[2] = {-1, -1};
    const auto across = [&](int sourceRow) -> const std::uint16_t * {
        for (int i : {0, 1})
            if (held[i] == sourceRow)
                return rows[i];
        // Replace the row that is not the other one asked for now: rows are asked for in rising order.
        const int i = held[0] < held[1] ? 0 : 1;
        held[i] = sourceRow;
        const std::uint8_t *in = source + std::ptrdiff_t(sourceRow) * sourceStride;
        std::uint16_t *out = rows[i];
        const int next = sourceWidth > 1 ? 1 : 0; // a row of one sample has no next one
        for (int x = 0; x < outputWidth; ++x) {
            const int c = columns[x];
            const unsigned w = weights[x];
            out[x] = std::uint16_t(in[c] * (unsigned(kOne) - w) + in[c + next] * w);
        }
        return out;
    };
    for (int y = 0; y < outputHeight; ++y) {
        const Tap t = tap(y, outputHeight, crop.y(), crop.height(), sourceHeight);
        const std::uint16_t *upper = across(t.index);
        const std::uint16_t *lower = t.weight ? across(t.index + 1) : upper;
        const unsigned lowerWeight = unsigned(t.weight);
        const unsigned upperWeight = unsigned(kOne) - lowerWeight;
        std::uint8_t *out = output + std::ptrdiff_t(y) * outputStride;
        for (int x = 0; x < outputWidth; ++x)
            out[x] = std::uint8_t((upper[x] * upperWeight + lower[x] * lowerWeight + 32768u) >> 16);
    }
}
