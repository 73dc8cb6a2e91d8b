// MicWatcher.cpp: the flag, its log lines and the polling switch over MicrophoneActivity.
#include "input/MicWatcher.h"

#include "base/Log.h"

#include <QMetaObject>

MicWatcher::MicWatcher(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_activity(scheduler)
{
    // Every report passes through refresh(), which emits only on a real change.
    connect(&m_activity, &MicrophoneActivity::recordingChanged, this, &MicWatcher::refresh);
}

void MicWatcher::setPolling(bool polling)
{
    if (polling == m_polling)
        return;
    m_polling = polling;
    if (polling && m_started)
        QMetaObject::invokeMethod(&m_activity, &MicrophoneActivity::recheck, Qt::QueuedConnection);
}

void MicWatcher::start()
{
    if (m_started)
        return;
    m_started = true;
    m_activity.start();
}

void MicWatcher::refresh(bool inUse)
{
    // Repeated reports of the same state are dropped with no log line and no signal.
    if (inUse == m_inUse)
        return;
    m_inUse = inUse;
    qCInfo(lcMic).noquote() << QStringLiteral("Microphone %1").arg(
        inUse ? QStringLiteral("in use: sounds go quiet") : QStringLiteral("idle again"));
    Q_EMIT inUseChanged(inUse);
}
