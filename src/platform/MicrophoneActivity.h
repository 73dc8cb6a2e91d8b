// MicrophoneActivity.h: whether another program records from a microphone now, learned from the
// sound server's change notifications (no polling). A microphone counts as in use while a recording
// stream of another process, not corked, reads a real input source (not the monitor of an output);
// level meters (peak-detect streams, as volume controls show them) do not count.
// Main thread; the server is followed on a loop thread of its own.
#pragma once

#include <QObject>

#include <memory>

class Scheduler;

class MicrophoneActivity final : public QObject
{
    Q_OBJECT
public:
    // The first wait before connecting again after losing the server; it doubles up to kMaxRetryDelay.
    static constexpr double kFirstRetryDelay = 1.0;
    static constexpr double kMaxRetryDelay = 30.0;

    explicit MicrophoneActivity(Scheduler &scheduler, QObject *parent = nullptr);
    ~MicrophoneActivity() override;

    // The last answer: false before the first one and while there is no sound server.
    bool isRecording() const { return m_recording; }

    // Connects to the session's sound server without waiting and follows it from then on,
    // connecting again (after a growing pause) whenever the server is gone. Later calls do nothing.
    void start();
    // Asks the server afresh; recordingChanged follows when the answer changed.
    void recheck();

Q_SIGNALS:
    void recordingChanged(bool recording);

private:
    struct Impl;

    void connectNow();
    void setRecording(bool recording);
    void connectionLost();

    Scheduler &m_scheduler;
    std::unique_ptr<Impl> m_impl;
    bool m_started = false;
    bool m_recording = false;
    bool m_failureLogged = false;
    double m_retryDelay = kFirstRetryDelay;
};
