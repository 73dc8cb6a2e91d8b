// FrameMovieWriter.h: writes a QuickTime movie from pictures (the vertical clip and the zoomed copy): each
// picture encoded by libx264 as the next frame, the first audio stream of a source movie copied beside
// them unchanged, the index before the data. One thread at a time uses a writer (an export job's worker).
#pragma once

#include "base/Expected.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class FrameMovieWriter
{
public:
    struct Settings
    {
        QString path;
        QSize size; // even width and height
        int framesPerSecond = 30;
        int crf = 18;
        QByteArray preset = "veryfast";
        QString soundSource; // the movie whose first audio stream is copied; empty for none
    };

    // Creates (or truncates) the file; fails with the reason when it can't be written or the sound source
    // can't be read.
    static Expected<std::unique_ptr<FrameMovieWriter>> open(const Settings &settings);
    ~FrameMovieWriter();
    FrameMovieWriter(const FrameMovieWriter &) = delete;
    FrameMovieWriter &operator=(const FrameMovieWriter &) = delete;

    // Appends the next frame, shown for 1 / framesPerSecond s; a picture of another size is scaled to the
    // movie's. The source's sound up to the frame's time goes in with it.
    Expected<void> add(const QImage &picture);
    // Frames added so far.
    long long frames() const;
    // Adds the rest of the sound, drains the encoder and closes the file.
    Expected<void> finish();

private:
    struct Private;
    explicit FrameMovieWriter(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};
