// MicWatcher.h: whether another program uses a microphone now (as during a call), so that click
// sounds can go quiet; the application installs isInUse() as Runtime's microphone provider.
// Owned by the application; main thread only. Change notifications from the sound server keep it
// current at all times, so it needs no polling.
#pragma once

#include "platform/MicrophoneActivity.h"

#include <QObject>

class Scheduler;

class MicWatcher final : public QObject
{
    Q_OBJECT
public:
    explicit MicWatcher(Scheduler &scheduler, QObject *parent = nullptr);

    bool isInUse() const { return m_inUse; }
    // Whether the sound engine is awake. The server's notifications update isInUse() either way; a
    // switch to on after start() asks the server afresh once, the catch-up a wake deserves.
    bool isPolling() const { return m_polling; }
    void setPolling(bool polling);

    // Begins watching; only the first call has an effect.
    void start();

Q_SIGNALS:
    void inUseChanged(bool inUse);

private:
    void refresh(bool inUse);

    MicrophoneActivity m_activity;
    bool m_inUse = false;
    bool m_started = false;
    bool m_polling = true;
};
