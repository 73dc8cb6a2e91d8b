// Pictures of awkward sizes through every path that converts them with swscale: the movie reader's frames
// at their own size and scaled (the player, the exports, the GIF maker), the cards' posters, the movies and
// GIFs the exports write, and the capture's conversion. swscale's block writes used to run past images
// whose width is not a multiple of 16 (600 × 400 ended the program); this binary runs with glibc's checking
// allocator (see CMakeLists.txt), which aborts on any write past an allocation, and every picture is
// compared with what ffmpeg itself decodes, so a wrong stride shows as a sheared picture.
// Not covered: reads past a buffer by swscale (the allocator can't see them; valgrind can).
#include "media/FrameMovieWriter.h"
#include "media/GifWriter.h"
#include "media/MovieReader.h"
#include "media/YuvConverter.h"
#include "recordings/RecordingInfo.h"
#include "support/BuildTree.h"
#include "support/MovieMaker.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {

struct Size
{
    int width;
    int height;
    const char *pixels; // the movie's pixel format: 4:2:0 needs even sides
};

constexpr Size kSizes[] = {
    {600, 400, "yuv420p"},
    {602, 400, "yuv420p"},
    {598, 400, "yuv420p"},
    {1366, 768, "yuv420p"},
    {2, 2, "yuv420p"},
    {600, 401, "yuv444p"},
    {601, 3, "yuv444p"},
    {2, 5, "yuv444p"},
};

QString sizeText(const Size &s)
{
    return QStringLiteral("%1x%2").arg(s.width).arg(s.height);
}

// A smooth picture (red across, green down) whose every row differs, so a wrong stride shears it.
QString gradient(const Size &s, int frames)
{
    return QStringLiteral("nullsrc=s=%1:r=30:d=%2,format=gbrp,geq=r='X*255/W':g='Y*255/H':b='128'")
        .arg(sizeText(s))
        .arg(frames / 30.0);
}

bool makeMovie(const QString &path, const Size &s)
{
    return MovieMaker::ffmpeg(MovieMaker::lavfi(gradient(s, 3))
        + QStringList {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-qp"), QStringLiteral("0"),
            QStringLiteral("-pix_fmt"), QString::fromLatin1(s.pixels), path});
}

// ffmpeg's own decoding of the first frame of `movie`, scaled to `size`.
QImage reference(const QString &movie, QSize size, const QString &scratch)
{
    if (!MovieMaker::ffmpeg({QStringLiteral("-i"), movie, QStringLiteral("-frames:v"), QStringLiteral("1"),
            QStringLiteral("-vf"), QStringLiteral("scale=%1:%2:flags=area").arg(size.width()).arg(size.height()),
            QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("bgra"),
            scratch}))
        return {};
    QFile file(scratch);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() != qsizetype(size.width()) * size.height() * 4)
        return {};
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + qsizetype(y) * size.width() * 4, std::size_t(size.width()) * 4);
    return image;
}

// The largest difference of one colour channel between two pictures of one size; 255 when the sizes differ.
int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

QImage gradientImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    return image;
}

class ImageConversionTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

// The reproducer: a 600 × 400 recording that ended the program as soon as the preview showed it.
TEST_F(ImageConversionTest, TheReportedMovieDecodesWhole)
{
    const QString movie = BuildTree::fixture("600x400.mov");
    const std::unique_ptr<MovieReader> reader = MovieReader::open(movie);
    ASSERT_TRUE(reader);
    int frames = 0;
    std::optional<MovieReader::VideoFrame> first;
    while (std::optional<MovieReader::VideoFrame> frame = reader->nextVideoFrame()) {
        ASSERT_EQ(frame->image.size(), QSize(600, 400));
        if (!first)
            first = std::move(frame);
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    ASSERT_TRUE(first);
    EXPECT_LE(largestDifference(first->image, reference(movie, QSize(600, 400), file(QStringLiteral("ref.raw")))), 3);
    EXPECT_TRUE(RecordingInfo::readPoster(movie));
}

TEST_F(ImageConversionTest, DecodedFramesMatchFfmpegAtEverySize)
{
    for (const Size &s : kSizes) {
        SCOPED_TRACE(sizeText(s).toStdString());
        const QString movie = file(sizeText(s) + QStringLiteral(".mov"));
        ASSERT_TRUE(makeMovie(movie, s));
        const QSize size(s.width, s.height);
        const QSize half(std::max(1, s.width / 2), std::max(1, s.height / 2));

        // As stored (the player, the exports), and scaled (as the GIF maker and the posters ask).
        for (const QSize &wanted : {size, half}) {
            SCOPED_TRACE(QStringLiteral("to %1x%2").arg(wanted.width()).arg(wanted.height()).toStdString());
            const std::unique_ptr<MovieReader> reader = MovieReader::open(movie);
            ASSERT_TRUE(reader);
            int frames = 0;
            std::optional<MovieReader::VideoFrame> first;
            while (std::optional<MovieReader::VideoFrame> frame = reader->nextVideoFrame(wanted)) {
                EXPECT_EQ(frame->image.size(), wanted);
                if (!first)
                    first = std::move(frame);
                ++frames;
            }
            EXPECT_EQ(frames, 3);
            ASSERT_TRUE(first);
            const QImage expected = reference(movie, wanted, file(QStringLiteral("ref.raw")));
            // Scaling filters differ in their last bits; a sheared or overwritten row differs by far more.
            EXPECT_LE(largestDifference(first->image, expected), wanted == size ? 3 : 12);
        }

        const std::optional<QImage> poster = RecordingInfo::readPoster(movie);
        ASSERT_TRUE(poster);
        EXPECT_EQ(std::max(poster->width(), poster->height()), std::min(520, std::max(s.width, s.height)));
    }
}

TEST_F(ImageConversionTest, ExportsAndCaptureConvertEverySize)
{
    for (const Size &s : kSizes) {
        if (s.width % 2 || s.height % 2)
            continue; // movies are written in 4:2:0, of even sides
        const QSize size(s.width, s.height);
        SCOPED_TRACE(sizeText(s).toStdString());
        const QImage picture = gradientImage(size);

        // The zoomed copy and the clip.
        FrameMovieWriter::Settings settings;
        settings.path = file(sizeText(s) + QStringLiteral("-export.mov"));
        settings.size = size;
        Expected<std::unique_ptr<FrameMovieWriter>> writer = FrameMovieWriter::open(settings);
        ASSERT_TRUE(writer) << qPrintable(writer.error().message);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE((*writer)->add(picture));
        ASSERT_TRUE((*writer)->finish());
        writer->reset();
        const std::unique_ptr<MovieReader> reader = MovieReader::open(settings.path);
        ASSERT_TRUE(reader);
        const std::optional<MovieReader::VideoFrame> written = reader->nextVideoFrame();
        ASSERT_TRUE(written);
        EXPECT_EQ(written->image.size(), size);
        // 4:2:0 at quality 18 blurs the colour a little; rows in the wrong place would not be close. (A
        // picture of 2 × 2 has one colour sample: nothing to compare.)
        if (s.width >= 16) {
            EXPECT_LE(largestDifference(written->image, picture), 24);
        }

        // The GIF.
        Expected<std::unique_ptr<GifWriter>> gif = GifWriter::open(file(sizeText(s) + QStringLiteral(".gif")), size);
        ASSERT_TRUE(gif) << qPrintable(gif.error().message);
        ASSERT_TRUE((*gif)->add(picture, 0));
        ASSERT_TRUE((*gif)->add(picture, 10));
        ASSERT_TRUE((*gif)->finish(20));

        // The capture: the screen's packed pixels, directly and through swscale at half the size.
        std::vector<std::uint8_t> pixels(std::size_t(s.width) * s.height * 4);
        for (int y = 0; y < s.height; ++y)
            std::memcpy(pixels.data() + std::size_t(y) * s.width * 4, picture.constScanLine(y), std::size_t(s.width) * 4);
        for (const QSize &output : {size, QSize(std::max(2, s.width / 2 & ~1), std::max(2, s.height / 2 & ~1))}) {
            const std::unique_ptr<YuvConverter> converter = YuvConverter::create(size, AV_PIX_FMT_BGRA, output);
            ASSERT_TRUE(converter);
            AvFramePtr frame(av_frame_alloc());
            frame->format = AV_PIX_FMT_YUV420P;
            frame->width = output.width();
            frame->height = output.height();
            ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
            converter->convert(pixels.data(), frame.get());
            // The last luma sample of the last row: the red and green there are near their greatest.
            const int luma = frame->data[0][std::ptrdiff_t(output.height() - 1) * frame->linesize[0] + output.width() - 1];
            EXPECT_GT(luma, 120);
        }
    }
}
