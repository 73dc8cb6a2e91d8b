// RecordingSession.h: one capture of one screen recording as the recorder engine sees it: a rectangle of a
// screen filmed with its sound into a movie file, started and stopped once, reporting on the main thread.
// The real one is CaptureSession; the engine's tests use a fake. Every method is [main].
#pragma once

#include "base/Expected.h"

#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class RecordingSession : public QObject
{
    Q_OBJECT
public:
    // The designed shortest frame interval, 1/60 s.
    static constexpr int kFramesPerSecond = 60;
    // No side of a movie is longer than this many pixels.
    static constexpr int kLongestSide = 3840;

    struct Options
    {
        QRectF area; // what to film, in global logical pixels, on one screen
        bool computerAudio = false; // the computer's own sound, Zinnet's clicks included
        QString microphone; // the sound server's name of the input to record; empty for none
        QString moviePath;
    };

    // How a session ended.
    struct End
    {
        std::optional<Error> error; // none: the movie was finished and closed as asked
        // Whether any sample of the computer audio's first 600 s exceeded 0.001; false without computer audio.
        bool computerAudioHeard = false;
    };

    // The movie's size for an area of `size` logical pixels on a screen of `scale` physical pixels per
    // logical pixel: scaled down until the longest side is at most kLongestSide, each side rounded down to
    // an even number and at least 2.
    static QSize outputSize(QSizeF size, double scale);

    using QObject::QObject;

    // The movie's size in pixels.
    virtual QSize videoSize() const = 0;
    // Starts filming; answered by started() or ended().
    virtual void start() = 0;
    // Stops filming and finishes the movie; answered by ended().
    virtual void stop() = 0;

Q_SIGNALS:
    // The movie's first frame was grabbed at `firstFrameTime` (seconds on the monotonic clock, SystemClock):
    // movie time 0.
    void started(double firstFrameTime);
    // The session is over; sent once. Nothing is written to the movie afterwards.
    void ended(const RecordingSession::End &end);
};
