// PrivateSoundServer.h: a PulseAudio server of a test's own, on a socket in a temporary folder, for
// tests that kill, freeze or reshape the server without disturbing the test desktop's shared one.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PrivateSoundServer
{
public:
    // Starts the server with the given modules besides its socket (e.g. a null sink, which then is the
    // default sink) and waits until it answers.
    explicit PrivateSoundServer(const QStringList &modules);
    // Kills the server if it still runs.
    ~PrivateSoundServer();

    bool isRunning() const { return m_running; }
    // The address to give as PULSE_SERVER, "unix:<folder>/native".
    QString address() const;
    // What the server wrote, for a failing test's message.
    QString log() const;
    // The server's process, for a signal sent from another thread (the object itself is not thread-safe).
    qint64 processId() const { return m_process.processId(); }

    void kill();
    // Stops (SIGSTOP) and continues (SIGCONT) the server: a server that hangs.
    void freeze();
    void thaw();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_running = false;
};
