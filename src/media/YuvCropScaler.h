// YuvCropScaler.h: draws a crop of a YUV 4:2:0 frame, at sub-pixel precision, scaled (x and y each on its
// own) to fill another YUV 4:2:0 frame, with bilinear filtering, on the planes themselves: the exports'
// counterpart of FrameRenderer's drawing, without turning each frame into RGB and back. Chroma samples are
// taken as centred on their 2×2 luma block. One thread at a time uses a scaler (it keeps its work rows).
#pragma once

#include <QRectF>

#include <cstdint>
#include <vector>

struct AVFrame;

class YuvCropScaler
{
public:
    // Fills `output` (a writable YUV 4:2:0 frame) with `crop` of `source` (a YUV 4:2:0 frame; `crop` in its
    // pixels, origin at the top left); samples outside the source repeat its edge. A crop that isn't finite
    // or has no area gives a black frame, as FrameRenderer draws it. A crop of the whole source at its own
    // size is copied as it is.
    void scale(const AVFrame *source, const QRectF &crop, AVFrame *output);

private:
    // One plane: `crop` in this plane's pixels.
    void scalePlane(const std::uint8_t *source, int sourceStride, int sourceWidth, int sourceHeight, const QRectF &crop,
        std::uint8_t *output, int outputStride, int outputWidth, int outputHeight);

    std::vector<int> m_columns; // per output column: the left source column
    std::vector<std::uint16_t> m_columnWeights; // per output column: the right column's weight of 256
    std::vector<std::uint16_t> m_rows; // two source rows scaled across, 256 times the sample
};
