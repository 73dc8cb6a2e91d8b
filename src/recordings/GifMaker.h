// GifMaker.h: turns the beginning of a movie into an animated GIF that loops for ever, without sound: at
// most the first 15 s, 12 frames a second, each within 480 × 1920 pixels and upright. Runs on an export
// job's worker thread; nothing is shared but the cancel flag.
#pragma once

#include "base/Expected.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

namespace GifMaker {

constexpr double kMaxSeconds = 15;
constexpr int kRate = 12;
constexpr QSize kMaxSize {480, 1920};
constexpr double kTolerance = 1.0 / 60; // a frame this near a GIF frame's time is taken for it

// Frames for a movie of `duration` seconds: the whole part of 12 × min(duration, 15), at least 1; a
// duration that isn't finite gives 1.
int frameCount(double duration);
// The size of an upright picture of `size` fitted within 480 × 1920, never enlarged, the other side
// rounded, at least 1 × 1.
QSize fittedSize(QSize size);
// When frame i starts, in centiseconds: round(100 i / 12).
long long frameStart(int index);

// Writes the GIF of `source` to `destination`. Returns early (without an error) once `cancelled` is set;
// the file is then the caller's to delete. `progress` gets count / n × 0.95 after each frame, on this
// thread. Fails with "The export failed." when the movie can't be read or the GIF can't be written.
Expected<void> make(const QString &source, const QString &destination, const std::atomic<bool> &cancelled,
    const std::function<void(double)> &progress);

} // namespace GifMaker
