// GifWriter.h: writes an animated GIF that loops for ever from pictures of one size, through one streaming
// FFmpeg filter graph that makes a palette for each frame (palettegen and paletteuse), so no frame is kept.
// Each frame starts at a time in centiseconds, the GIF's own unit. One thread at a time uses a writer.
#pragma once

#include "base/Expected.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class GifWriter
{
public:
    // Creates (or truncates) the file for frames of `size`.
    static Expected<std::unique_ptr<GifWriter>> open(const QString &path, QSize size);
    ~GifWriter();
    GifWriter(const GifWriter &) = delete;
    GifWriter &operator=(const GifWriter &) = delete;

    // Appends a frame that starts at `centiseconds` (later than the frame before); a picture of another
    // size is scaled to the GIF's.
    Expected<void> add(const QImage &picture, long long centiseconds);
    // Shows the last frame until `endCentiseconds`, writes what the graph still holds and closes the file.
    Expected<void> finish(long long endCentiseconds);

private:
    struct Private;
    explicit GifWriter(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};
