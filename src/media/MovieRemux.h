// MovieRemux.h: puts a movie's video and audio streams into another container without re-encoding them
// (the MP4 export): every packet unchanged, the index before the data. Runs on the caller's thread (an
// export job's worker); nothing is shared.
#pragma once

#include "base/Expected.h"

#include <QByteArray>
#include <QString>

#include <atomic>

namespace MovieRemux {

// Copies the video and audio streams of `source` into a new `muxer` ("mp4", "mov") file at `destination`
// with the index first. Stops before the next packet once `cancelled` is set; what was written is then
// the caller's to delete. `progress` rises from 0 towards 1 by the time of the packets written.
Expected<void> remux(const QString &source, const QString &destination, const QByteArray &muxer,
    const std::atomic<bool> &cancelled, std::atomic<double> &progress);

} // namespace MovieRemux
