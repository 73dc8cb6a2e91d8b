// The screen's pixels in YUV 4:2:0: known colours land on their BT.601 video-range values whichever byte
// order the display uses; a picture of blocks of random colours comes out as swscale converts it (so the
// movie looks as before: the luma everywhere, the chroma inside the blocks, where the two converters' filters
// agree), also into frames whose rows are padded; pictures that must be scaled or arrive in
// another format go through swscale.
#include "media/YuvConverter.h"

#include "YuvFrame.h"

#include <QColor>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// A picture of 32-bit pixels with red, green and blue at the given byte offsets; the fourth byte is junk, as
// an X server may leave it.
std::vector<std::uint8_t> picture(QSize size, int r, int g, int b, const std::function<QRgb(int, int)> &colour)
{
    std::vector<std::uint8_t> pixels(std::size_t(size.width()) * size.height() * 4, 0x5a);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            std::uint8_t *p = pixels.data() + (std::size_t(y) * size.width() + x) * 4;
            const QRgb c = colour(x, y);
            p[r] = std::uint8_t(qRed(c));
            p[g] = std::uint8_t(qGreen(c));
            p[b] = std::uint8_t(qBlue(c));
        }
    return pixels;
}

int sample(const AVFrame *frame, int plane, int x, int y)
{
    return frame->data[plane][std::ptrdiff_t(y) * frame->linesize[plane] + x];
}

} // namespace

TEST(YuvConverter, KnownColoursInBothByteOrders)
{
    const struct
    {
        QRgb colour;
        int y, u, v;
    } colours[] = {
        {qRgb(0, 0, 0), 16, 128, 128},
        {qRgb(255, 255, 255), 235, 128, 128},
        {qRgb(255, 0, 0), 82, 90, 240},
        {qRgb(0, 255, 0), 145, 54, 34},
        {qRgb(0, 0, 255), 41, 240, 110},
        {qRgb(128, 128, 128), 126, 128, 128},
    };
    const QSize size(8, 4);
    const struct
    {
        AVPixelFormat format;
        int r, g, b;
    } orders[] = {{AV_PIX_FMT_BGR0, 2, 1, 0}, {AV_PIX_FMT_BGRA, 2, 1, 0}, {AV_PIX_FMT_RGB0, 0, 1, 2}};
    for (const auto &order : orders) {
        const std::unique_ptr<YuvConverter> converter = YuvConverter::create(size, order.format, size);
        ASSERT_TRUE(converter);
        EXPECT_TRUE(converter->direct());
        for (const auto &known : colours) {
            SCOPED_TRACE(::testing::Message() << av_get_pix_fmt_name(order.format) << " " << std::hex << known.colour);
            const std::vector<std::uint8_t> pixels
                = picture(size, order.r, order.g, order.b, [&](int, int) { return known.colour; });
            AvFramePtr frame = yuvFrame(size);
            converter->convert(pixels.data(), frame.get());
            EXPECT_NEAR(sample(frame.get(), 0, 5, 3), known.y, 1);
            EXPECT_NEAR(sample(frame.get(), 1, 3, 1), known.u, 1);
            EXPECT_NEAR(sample(frame.get(), 2, 3, 1), known.v, 1);
        }
    }
}

TEST(YuvConverter, MatchesSwscaleOnBlocksOfColourAlsoIntoPaddedRows)
{
    // Blocks of 16×16 pixels; their chroma is compared 3 and 4 samples in, out of reach of swscale's bicubic
    // filter over the neighbours. One size whose rows the frame pads.
    constexpr int kBlock = 16;
    for (const QSize size : {QSize(1920, 1080), QSize(200, 64)}) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        std::mt19937 random(7);
        const int across = (size.width() + kBlock - 1) / kBlock;
        std::vector<QRgb> blocks(std::size_t(across) * ((size.height() + kBlock - 1) / kBlock));
        for (QRgb &block : blocks)
            block = qRgb(int(random() % 256), int(random() % 256), int(random() % 256));
        const std::vector<std::uint8_t> pixels = picture(size, 2, 1, 0,
            [&](int x, int y) { return blocks[std::size_t(y / kBlock) * across + x / kBlock]; });

        const std::unique_ptr<YuvConverter> converter = YuvConverter::create(size, AV_PIX_FMT_BGR0, size);
        ASSERT_TRUE(converter);
        AvFramePtr ours = yuvFrame(size);
        converter->convert(pixels.data(), ours.get());

        SwsPtr scaler(sws_getContext(size.width(), size.height(), AV_PIX_FMT_BGR0, size.width(), size.height(),
            AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        ASSERT_TRUE(scaler);
        std::uint8_t *source[4] = {};
        int strides[4] = {};
        av_image_fill_arrays(source, strides, pixels.data(), AV_PIX_FMT_BGR0, size.width(), size.height(), 1);
        AvFramePtr theirs = yuvFrame(size);
        sws_scale(scaler.get(), source, strides, 0, size.height(), theirs->data, theirs->linesize);

        int worst[3] = {};
        for (int plane = 0; plane < 3; ++plane) {
            const int width = plane ? size.width() / 2 : size.width();
            const int height = plane ? size.height() / 2 : size.height();
            const auto inside = [plane](int at) { return plane == 0 || at % (kBlock / 2) == 3 || at % (kBlock / 2) == 4; };
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (inside(x) && inside(y))
                        worst[plane] = std::max(worst[plane], std::abs(sample(ours.get(), plane, x, y) - sample(theirs.get(), plane, x, y)));
        }
        EXPECT_LE(worst[0], 1) << "luma";
        EXPECT_LE(worst[1], 1) << "blue difference";
        EXPECT_LE(worst[2], 1) << "red difference";
    }
}

TEST(YuvConverter, ScalingAndOtherFormatsGoThroughSwscale)
{
    const std::unique_ptr<YuvConverter> scaled = YuvConverter::create(QSize(64, 32), AV_PIX_FMT_BGR0, QSize(48, 24));
    ASSERT_TRUE(scaled);
    EXPECT_FALSE(scaled->direct());
    const std::vector<std::uint8_t> white = picture(QSize(64, 32), 2, 1, 0, [](int, int) { return qRgb(255, 255, 255); });
    AvFramePtr frame = yuvFrame(QSize(48, 24));
    scaled->convert(white.data(), frame.get());
    EXPECT_NEAR(sample(frame.get(), 0, 47, 23), 235, 1);
    EXPECT_NEAR(sample(frame.get(), 1, 23, 11), 128, 1);

    const std::unique_ptr<YuvConverter> sixteenBit = YuvConverter::create(QSize(16, 16), AV_PIX_FMT_RGB565, QSize(16, 16));
    ASSERT_TRUE(sixteenBit);
    EXPECT_FALSE(sixteenBit->direct());
    EXPECT_FALSE(YuvConverter::create(QSize(), AV_PIX_FMT_BGR0, QSize(16, 16)));
}
