// GifMaker.cpp: the movie decoded once, in order; for each GIF time the nearest frame within the tolerance,
// else the frame on screen at that time.
#include "recordings/GifMaker.h"

#include "media/GifWriter.h"
#include "media/MovieReader.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace GifMaker {

namespace {

constexpr double kReadAllowance = 30; // seconds each decoding step may take before the reader gives up

Error failed()
{
    return Error {QStringLiteral("The export failed.")};
}

} // namespace

int frameCount(double duration)
{
    if (!std::isfinite(duration))
        return 1;
    const double seconds = std::clamp(duration, 0.0, kMaxSeconds);
    return std::max(1, int(std::floor(seconds * kRate + 1e-9)));
}

QSize fittedSize(QSize size)
{
    const double width = std::max(1, size.width());
    const double height = std::max(1, size.height());
    const double scale = std::min({1.0, kMaxSize.width() / width, kMaxSize.height() / height});
    return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
}

long long frameStart(int index)
{
    return std::llround(100.0 * index / kRate);
}

Expected<void> make(const QString &source, const QString &destination, const std::atomic<bool> &cancelled,
    const std::function<void(double)> &progress)
{
    const std::unique_ptr<MovieReader> reader = MovieReader::open(source);
    if (!reader || !reader->hasVideo() || reader->videoSize().isEmpty())
        return failed();
    // A container may claim more than its video holds: the video's own length caps the GIF.
    double duration = reader->duration();
    if (const double video = reader->videoDuration(); video > 0)
        duration = duration > 0 ? std::min(duration, video) : video;
    const int count = frameCount(duration);
    const int rotation = reader->rotation();
    const bool sideways = rotation % 180 != 0;
    const QSize upright = sideways ? reader->videoSize().transposed() : reader->videoSize();
    const QSize size = fittedSize(upright);
    const QSize decoded = sideways ? size.transposed() : size;

    Expected<std::unique_ptr<GifWriter>> writer = GifWriter::open(destination, size);
    if (!writer)
        return failed();

    std::optional<MovieReader::VideoFrame> before; // the last frame at or before the time
    std::optional<MovieReader::VideoFrame> after; // the first frame after it
    bool ended = false;
    for (int i = 0; i < count; ++i) {
        const double time = double(i) / kRate;
        while (!ended && (!after || after->time <= time)) {
            if (cancelled.load())
                return {};
            if (after)
                before = std::move(after);
            reader->allowTime(kReadAllowance);
            after = reader->nextVideoFrame(decoded);
            ended = !after;
        }
        if (cancelled.load())
            return {};
        const MovieReader::VideoFrame *chosen = nullptr;
        const bool beforeNear = before && time - before->time <= kTolerance;
        const bool afterNear = after && after->time - time <= kTolerance;
        if (beforeNear && afterNear)
            chosen = time - before->time <= after->time - time ? &*before : &*after;
        else if (afterNear)
            chosen = &*after;
        else if (before && (beforeNear || !ended))
            chosen = &*before; // the frame on screen at that time
        else if (!before && after)
            chosen = &*after; // a movie whose first frame comes late
        // Otherwise decoding has ended before this time: it is skipped.
        if (chosen) {
            if (Expected<void> added = (*writer)->add(MovieReader::rotated(chosen->image, rotation), frameStart(i));
                !added)
                return failed();
        }
        progress(double(i + 1) / count * 0.95);
    }
    if (Expected<void> finished = (*writer)->finish(frameStart(count)); !finished)
        return failed();
    return {};
}

} // namespace GifMaker
