// SleepInhibitor.h: a delay lock on the machine's sleep, from logind (its Inhibit call in "delay" mode):
// while it is held, logind announces sleep and then waits (at most its InhibitDelayMaxSec) before sleeping,
// so that a write in progress can end. The lock is a file descriptor logind hands out; closing it lets go.
// Without logind, or when it refuses, nothing is held and nothing else changes. Main thread only.
#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

class SleepInhibitor : public QObject
{
    Q_OBJECT

public:
    // Asks logind on `bus` (the system bus in the program; a test's own bus in tests), giving `why`.
    SleepInhibitor(const QDBusConnection &bus, QString why, QObject *parent = nullptr);

    // Takes the lock (logind answers later; asking again while it does changes nothing), or lets it go at
    // once (an answer still to come is let go as it arrives).
    void setHeld(bool held);
    // Whether the lock is in hand.
    bool isHeld() const { return m_lock.isValid(); }

private:
    void ask();

    QDBusConnection m_bus;
    QString m_why;
    bool m_wanted = false;
    bool m_asking = false;
    bool m_refusalLogged = false;
    QDBusUnixFileDescriptor m_lock;
};
