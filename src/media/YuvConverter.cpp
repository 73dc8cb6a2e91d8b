// YuvConverter.cpp: the direct conversion in fixed point, and swscale for the rest.
#include "media/YuvConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// BT.601 video range in fixed point: Y = 16 + (66 R + 129 G + 25 B) / 256; the chroma likewise around 128,
// from the sums of 2×2 pixels (hence / 1024). R, G and B are the channels' byte offsets within a pixel, fixed
// at compile time so that the loops vectorize.
template<int R, int G, int B>
void lumaRow(const std::uint8_t *__restrict pixels, std::uint8_t *__restrict luma, int width)
{
    // White (255, 255, 255) gives ((220 × 255 + 128) >> 8) + 16 = 235 and black gives 16, the ends
    // of video range.
    for (int x = 0; x < width; ++x) {
        const std::uint8_t *p = pixels + 4 * x;
        luma[x] = std::uint8_t(((66 * p[R] + 129 * p[G] + 25 * p[B] + 128) >> 8) + 16);
    }
}

// r4, g4 and b4 are sums of four pixels, hence the shift by 10 instead of 8; the 512 rounds. The
// coefficients of each chroma row sum to 0, so any grey gives 128.
template<int R, int G, int B>
void chromaRow(const std::uint8_t *__restrict above, const std::uint8_t *__restrict below,
    std::uint8_t *__restrict blue, std::uint8_t *__restrict red, int pairs)
{
    for (int x = 0; x < pairs; ++x) {
        const std::uint8_t *p = above + 8 * x, *q = below + 8 * x;
        const int r4 = p[R] + p[4 + R] + q[R] + q[4 + R];
        const int g4 = p[G] + p[4 + G] + q[G] + q[4 + G];
        const int b4 = p[B] + p[4 + B] + q[B] + q[4 + B];
        blue[x] = std::uint8_t(((-38 * r4 - 74 * g4 + 112 * b4 + 512) >> 10) + 128);
        red[x] = std::uint8_t(((112 * r4 - 94 * g4 - 18 * b4 + 512) >> 10) + 128);
    }
}

// Each step takes two pixel rows and writes two luma rows and one row of each chroma plane. Even
// width and height, which create() checks for this path, keep every access inside the picture.
template<int R, int G, int B>
void convertPicture(const std::uint8_t *pixels, QSize size, AVFrame *frame)
{
    const int width = size.width();
    // Rows are packed without padding: 4 bytes a pixel.
    const std::ptrdiff_t stride = std::ptrdiff_t(width) * 4;
    for (int y = 0; y < size.height(); y += 2) {
        const std::uint8_t *above = pixels + y * stride;
        const std::uint8_t *below = above + stride;
        std::uint8_t *luma = frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0];
        lumaRow<R, G, B>(above, luma, width);
        lumaRow<R, G, B>(below, luma + frame->linesize[0], width);
        chromaRow<R, G, B>(above, below, frame->data[1] + std::ptrdiff_t(y / 2) * frame->linesize[1],
            frame->data[2] + std::ptrdiff_t(y / 2) * frame->linesize[2], width / 2);
    }
}

} // namespace

std::unique_ptr<YuvConverter> YuvConverter::create(QSize source, int format, QSize output)
{
    if (source.isEmpty() || output.isEmpty())
        return nullptr;
    std::unique_ptr<YuvConverter> converter(new YuvConverter);
    converter->m_source = source;
    converter->m_format = format;
    // An odd side goes through swscale even when no scaling is needed.
    const bool sameSize = source == output && output.width() % 2 == 0 && output.height() % 2 == 0;
    const AVPixelFormat pixels = AVPixelFormat(format);
    const bool packed = pixels == AV_PIX_FMT_BGR0 || pixels == AV_PIX_FMT_BGRA || pixels == AV_PIX_FMT_RGB0
        || pixels == AV_PIX_FMT_RGBA;
    // The direct path has no scaler, and that is how convert() and direct() tell the paths apart.
    if (sameSize && packed)
        return converter;
    converter->m_scaler.reset(sws_getContext(source.width(), source.height(), pixels, output.width(),
        output.height(), AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!converter->m_scaler)
        return nullptr;
    return converter;
}

YuvConverter::~YuvConverter() = default;

void YuvConverter::convert(const std::uint8_t *pixels, AVFrame *frame) const
{
    // BGR0 and BGRA keep blue at byte 0 and red at byte 2; RGB0 and RGBA the reverse. Byte 3 is
    // never read.
    switch (AVPixelFormat(m_format)) {
    case AV_PIX_FMT_BGR0:
    case AV_PIX_FMT_BGRA:
        if (!m_scaler)
            return convertPicture<2, 1, 0>(pixels, m_source, frame);
        break;
    case AV_PIX_FMT_RGB0:
    case AV_PIX_FMT_RGBA:
        if (!m_scaler)
            return convertPicture<0, 1, 2>(pixels, m_source, frame);
        break;
    default:
        break;
    }
    std::uint8_t *source[4] = {};
    int strides[4] = {};
    // Alignment 1 describes the unpadded buffer x11grab hands out, e.g. a stride of width × 4 for
    // the 32-bit formats.
    av_image_fill_arrays(source, strides, pixels, AVPixelFormat(m_format), m_source.width(), m_source.height(), 1);
    sws_scale(m_scaler.get(), source, strides, 0, m_source.height(), frame->data, frame->linesize);
}
