// YuvConverter.h: turns the screen's packed pixels into the YUV 4:2:0 frames the H.264 encoder takes
// (BT.601, video range, as swscale converts by default). For 32-bit pixels of the frame's own size, the
// common case of a recording, it converts directly, several times cheaper than swscale's general path:
// each luma sample from its pixel, each chroma sample from the mean of its 2×2 pixels. Any other format, or
// a picture that must be scaled, goes through swscale. One thread at a time uses a converter.
#pragma once

#include "media/FfmpegOwners.h"

#include <QSize>

#include <cstdint>
#include <memory>

class YuvConverter
{
public:
    // A converter from `source` pictures of the AVPixelFormat `format` to YUV 4:2:0 frames of `output` size
    // (even sides); none when swscale can't convert that format or size.
    static std::unique_ptr<YuvConverter> create(QSize source, int format, QSize output);
    YuvConverter(const YuvConverter &) = delete;
    YuvConverter &operator=(const YuvConverter &) = delete;
    ~YuvConverter();

    // Whether pictures are converted directly rather than through swscale.
    bool direct() const { return !m_scaler; }
    // Converts the picture at `pixels`, rows packed without padding as x11grab hands them out, into `frame`, a
    // writable YUV 4:2:0 frame of the output size.
    void convert(const std::uint8_t *pixels, AVFrame *frame) const;

private:
    YuvConverter() = default;

    QSize m_source;
    int m_format = -1;
    SwsPtr m_scaler; // null on the direct path
};
