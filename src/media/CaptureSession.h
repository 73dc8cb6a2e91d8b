// CaptureSession.h: the real recording session: FFmpeg's x11grab films the area at 60 frames a second,
// libx264 and AAC encode it and the QuickTime muxer writes the ".mov" in fragments, while libpulse records
// the computer audio and the microphone, which are placed on the picture's clock and mixed into one track.
// Its threads (grab, encode-and-write; the sound server's loop) live behind this class; the destructor
// stops and joins them, finishing the movie when it was still running. Public methods are [main] unless
// tagged.
#pragma once

#include "media/RecordingSession.h"

#include <QByteArray>

#include <memory>

class CaptureSession final : public RecordingSession
{
    Q_OBJECT
public:
    // Frames queued between grabbing and encoding; when full, the oldest is dropped.
    static constexpr int kQueueDepth = 6;
    // Seconds between key frames (and so between the movie's fragments).
    static constexpr int kKeyFrameSeconds = 2;
    static constexpr int kCrf = 23;
    // libx264's preset: the fastest that keeps CABAC and the deblocking filter. With "veryfast" a frame of
    // moving 1920×1080 content took twice the CPU, more than two cores have for 60 frames a second.
    static constexpr const char *kPreset = "superfast";
    // After a stop, how long the movie may take to be finished before the session ends with an error.
    static constexpr int kFinishTimeoutMs = 5000;
    // After the picture stopped coming, how long until the session ends with that error.
    static constexpr int kStreamStopDelayMs = 1000;

    struct Statistics
    {
        long long framesGrabbed = 0;
        long long framesWritten = 0; // encoded frames written to the movie
        long long framesDropped = 0; // grabbed but never encoded: the queue was full or the frame came late
        double encodeSeconds = 0; // converting and encoding, summed over frames
        double secondsWritten = 0; // movie time of the last frame handed to the muxer
        // CPU seconds of the grab thread grabbing and converting, and of the writer thread handing frames to
        // the encoder (the encoder's own threads not included).
        double grabCpu = 0;
        double convertCpu = 0;
        double encodeCpu = 0;
    };

    // Opens everything the recording needs and creates the movie file: fails with the reason when the
    // display or the area can't be grabbed, sound was asked for and the sound server or a source is missing,
    // or the file can't be written. `display` empty: $DISPLAY; `preset` is libx264's (the benchmark tries
    // others).
    static Expected<std::unique_ptr<CaptureSession>> create(
        const Options &options, const QByteArray &display = {}, const QByteArray &preset = kPreset);
    ~CaptureSession() override;

    QSize videoSize() const override;
    // [any]
    Statistics statistics() const;

    void start() override;
    void stop() override;

private:
    struct Impl;
    explicit CaptureSession(std::unique_ptr<Impl> impl);

    void pictureStarted(double firstFrameTime);
    void streamStopped(const Error &error);
    void writerDone(const std::optional<Error> &error);
    void end(const End &end);

    std::unique_ptr<Impl> d;
};
