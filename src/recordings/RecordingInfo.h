// RecordingInfo.h: what the recordings side shows about a movie without playing it: its duration and
// picture size (the preview's details, the cards' durations) and a small upright poster of its
// beginning (the recordings window's cards), kept for the run within a memory bound. Every answer is read on a
// pool thread and arrives on the main thread; a file that can't be read gives no answer, and nothing is
// logged.
#pragma once

#include "base/Expected.h"
#include "recordings/RenderPlan.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class MovieReader;

namespace RecordingInfo {

struct Facts
{
    // Seconds the picture lasts, as the exports take it (a header may claim more than the movie holds); 0 when
    // the movie doesn't say or says something not finite.
    double duration = 0;
    QSize pixelSize; // the first video stream's stored size, without its rotation

    bool operator==(const Facts &) const = default;
};

constexpr double kPosterTime = 0.4;
constexpr double kPosterTolerance = 0.5; // after the poster time
constexpr int kPosterMaxSide = 520;

// Any thread; none for a file without video or one that can't be read as a movie.
std::optional<Facts> readFacts(const QString &moviePath);
// Any thread: the frame at or after the poster time (within the tolerance, else the one before),
// upright, within 520 × 520 and never enlarged; from the cache when it was made before in this run and
// not yet dropped for newer ones.
// Failures are not cached, so the next request tries again.
std::optional<QImage> readPoster(const QString &moviePath);

// Any thread: what a render plan needs of the movie; fails with the camera path's "no video" error for a
// file without video or one that can't be read as a movie.
Expected<RenderPlan::Source> readRenderSource(const QString &moviePath);
// The same, from a movie already open.
Expected<RenderPlan::Source> renderSource(const MovieReader &reader);

// The same, asynchronously: `done` runs on the main thread while `context` exists. [main]
void facts(const QString &moviePath, const QObject *context, std::function<void(std::optional<Facts>)> done);
void poster(const QString &moviePath, const QObject *context, std::function<void(std::optional<QImage>)> done);

} // namespace RecordingInfo
