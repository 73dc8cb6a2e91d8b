// AudioStream.h: the program's live sound output, one low-latency libpulse playback stream (48 kHz
// stereo float) that a render function fills on the stream's own thread. Owned by the sound engine.
// Every method is [main] unless tagged; the render function is the only code that runs on the
// stream's thread, and it must not allocate, lock, log or block.
#pragma once

#include "base/Expected.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class AudioStream final : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    // The largest block the render function is ever asked for; larger requests come as several calls.
    static constexpr std::size_t kMaxFrames = 1024;
    // How long start() waits for the sound server at most, in seconds.
    static constexpr double kStartTimeout = 0.5;

    // Fills `frames` frames of interleaved stereo (left, right, left, ...) at kSampleRate.
    // [render] Called on the stream's thread only, never with more than kMaxFrames frames.
    using Render = std::function<void(float *interleavedStereo, std::size_t frames)>;

    // The stream's buffer as the server granted it, in frames.
    struct Buffering {
        std::size_t target = 0; // what the server keeps queued: the stream's share of the latency
        std::size_t request = 0; // the smallest amount the server asks for at a time
        std::size_t prebuffer = 0; // queued before playback starts
        std::size_t maximum = 0;
    };

    explicit AudioStream(Render render, QObject *parent = nullptr);
    // Ends the stream and the connection; the render function is not called any more afterwards.
    ~AudioStream() override;

    // Connected, the stream plays on a sink and is not paused.
    bool isRunning() const;
    // Paused by pause() and not started since.
    bool isPaused() const;
    // The name of the sink the stream plays on; empty while there is no stream.
    QString sinkName() const;
    std::optional<Buffering> buffering() const;
    // Times the server ran out of data since the stream was made. [any]
    unsigned underruns() const;

    // Makes the stream play: nothing when it runs, resumes it when paused, otherwise connects to the
    // session's sound server and opens a new stream on the default sink. Waits for the server at most
    // kStartTimeout; a failure carries the library's reason ("Connection refused", "Timeout", ...),
    // is not logged here and leaves the stream stopped, so that the next call tries afresh.
    Expected<void> start();
    // Corks the stream so that the sink may suspend; start() resumes it. Does not wait.
    void pause();
    // Drops the stream and the connection.
    void stop();

Q_SIGNALS:
    // The output changed under the stream: the default sink changed, the server moved the stream to
    // another sink, or the stream or the connection to the server was lost (a restarted or vanished
    // server; the library's reason is logged here). Delivered on the main thread, once per burst of
    // changes. Afterwards isRunning() says whether the stream still plays; when it does not, start()
    // opens a new stream on the current default sink (or fails, when the server is gone).
    void configurationChanged();

private:
    struct Impl;

    // Acts on what the stream's thread reported: drops what is lost, then tells the owner.
    void handleEvents();

    std::unique_ptr<Impl> m_impl;
};
