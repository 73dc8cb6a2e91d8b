// CropExport.h: writes a movie whose every frame is a moving crop of another movie's frames, scaled to the
// output size, with the source's sound copied unchanged (the vertical clip and the zoomed copy). The
// frames stay in YUV 4:2:0 from the decoder to the encoder, and decoding, cropping and encoding run on
// three threads at once, so that two cores are both kept busy.
#pragma once

#include "base/Expected.h"
#include "media/FrameMovieWriter.h"

#include <QRectF>

#include <atomic>
#include <functional>

class MovieReader;

namespace CropExport {

struct Job
{
    FrameMovieWriter::Settings output; // its size and rate are the movie's; soundSource the source's path
    double duration = 0; // seconds of output at most, at least one frame
    // How long one source frame stays on screen (1 / its nominal rate): once decoding has ended, the output
    // ends when the last frame has had that time, whatever `duration` the container claimed.
    double sourceFrame = 0;
    // The part of the source frame shown at an output time, in source pixels; called on one thread.
    std::function<QRectF(double)> crop;
    double readAllowance = 30; // seconds each read of the source may take before it counts as failed
    Error noPicture; // the failure when the source gives no frame at all
};

// Writes the movie from `reader`'s frames: output frame k shows the source frame on screen at k / rate.
// Stops at the next frame once `cancelled` is set (what it made is then of no use); `progress` rises to 0.99
// as frames are encoded.
Expected<void> run(MovieReader &reader, const Job &job, const std::atomic<bool> &cancelled,
    std::atomic<double> &progress);

} // namespace CropExport
