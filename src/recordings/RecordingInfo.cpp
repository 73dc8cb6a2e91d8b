// RecordingInfo.cpp: facts and posters through the movie reader, and the process-wide poster cache.
#include "recordings/RecordingInfo.h"

#include "base/Background.h"
#include "media/MovieReader.h"

#include <QDir>
#include <QCache>

#include <cmath>
#include <mutex>

namespace RecordingInfo {

namespace {

    // The posters made in this run, the least recently used dropped beyond the bound (in KiB: about a
    // hundred posters); a movie written again keeps its first poster while it is kept.
    constexpr qsizetype kPosterCacheKiB = 64 * 1024;
    std::mutex s_posterMutex;
    QCache<QString, QImage> s_posters(kPosterCacheKiB);

    // The picture's size shown upright and fitted within the poster's box, never enlarged.
    QSize posterSize(QSize stored, int rotation)
    {
        const QSize shown = rotation % 180 == 0 ? stored : stored.transposed();
        const double scale
            = std::min({1.0, double(kPosterMaxSide) / shown.width(), double(kPosterMaxSide) / shown.height()});
        return QSize(std::max(1, int(std::lround(shown.width() * scale))),
            std::max(1, int(std::lround(shown.height() * scale))));
    }

    std::optional<QImage> makePoster(const QString &path)
    {
        const std::unique_ptr<MovieReader> reader = MovieReader::open(path);
        if (!reader || !reader->hasVideo() || reader->videoSize().isEmpty())
            return std::nullopt;
        // Many cards ask at once, each on a pool thread: one decoding thread each.
        reader->setDecodingThreads(1);
        const int rotation = reader->rotation();
        const QSize shown = posterSize(reader->videoSize(), rotation);
        const QSize decoded = rotation % 180 == 0 ? shown : shown.transposed();
        if (!reader->seekVideo(kPosterTime))
            return std::nullopt;
        std::optional<MovieReader::VideoFrame> before;
        std::optional<QImage> chosen;
        while (std::optional<MovieReader::VideoFrame> frame = reader->nextVideoFrame(decoded)) {
            if (frame->time < kPosterTime) {
                before = std::move(frame);
                continue;
            }
            // The first frame at or after the poster time, unless it lies beyond the tolerance and an
            // earlier frame exists.
            if (frame->time <= kPosterTime + kPosterTolerance || !before)
                chosen = frame->image;
            else
                chosen = before->image;
            break;
        }
        if (!chosen && before)
            chosen = before->image; // a movie shorter than the poster time
        if (!chosen)
            return std::nullopt;
        return MovieReader::rotated(*chosen, rotation);
    }

} // namespace

std::optional<Facts> readFacts(const QString &moviePath)
{
    const std::unique_ptr<MovieReader> reader = MovieReader::open(moviePath);
    if (!reader || !reader->hasVideo() || reader->videoSize().isEmpty())
        return std::nullopt;
    return Facts {reader->videoLength(), reader->videoSize()};
}

std::optional<QImage> readPoster(const QString &moviePath)
{
    const QString key = QDir::cleanPath(QDir(moviePath).absolutePath());
    {
        std::lock_guard lock(s_posterMutex);
        if (const QImage *kept = s_posters.object(key))
            return *kept;
    }
    std::optional<QImage> made = makePoster(moviePath);
    if (made) {
        std::lock_guard lock(s_posterMutex);
        s_posters.insert(key, new QImage(*made), std::max<qsizetype>(1, made->sizeInBytes() / 1024));
    }
    return made;
}

Expected<RenderPlan::Source> readRenderSource(const QString &moviePath)
{
    const std::unique_ptr<MovieReader> reader = MovieReader::open(moviePath);
    if (!reader)
        return CameraPath::noVideoError();
    return renderSource(*reader);
}

Expected<RenderPlan::Source> renderSource(const MovieReader &reader)
{
    if (!reader.hasVideo() || reader.videoSize().isEmpty())
        return CameraPath::noVideoError();
    return RenderPlan::Source {reader.videoSize(), reader.frameRate(), reader.videoLength()};
}

void facts(const QString &moviePath, const QObject *context, std::function<void(std::optional<Facts>)> done)
{
    Background::run(
        context, [moviePath] { return readFacts(moviePath); }, std::move(done));
}

void poster(const QString &moviePath, const QObject *context, std::function<void(std::optional<QImage>)> done)
{
    Background::run(
        context, [moviePath] { return readPoster(moviePath); }, std::move(done));
}

} // namespace RecordingInfo
