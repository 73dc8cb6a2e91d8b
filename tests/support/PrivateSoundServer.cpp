// PrivateSoundServer.cpp: pulseaudio in the foreground, without the session bus (the desktop's server
// already owns its names there), without autospawn or idle exit.
#include "support/PrivateSoundServer.h"

#include "support/Pactl.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>

// The server counts as running only once "pactl info" answers on its socket within 5 s; if it
// fails to launch, exits or stays silent, isRunning() stays false and log() holds what it wrote.
PrivateSoundServer::PrivateSoundServer(const QStringList &modules)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Dropping PULSE_SERVER keeps a value set around the test, for example by ScopedEnv, from
    // reaching the new server.
    env.remove(QStringLiteral("PULSE_SERVER"));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Output goes to a file in the temporary folder, so log() can still read it after the process
    // has been killed.
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("log")));
    // With -n no default script runs, so the server loads only its socket and the given modules;
    // auth-anonymous=1 lets pactl connect without a cookie.
    QStringList args{QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
        QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=false"),
        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=")
            + m_dir.filePath(QStringLiteral("native"))};
    for (const QString &module : modules)
        args << QStringLiteral("--load=") + module;
    m_process.start(QStringLiteral("pulseaudio"), args);
    if (!m_process.waitForStarted(5000))
        return;
    // The server takes a moment to open its socket; ask until it answers.
    const QDeadlineTimer deadline(5000);
    // The loop also ends once the process exits, for example when a module fails to load, instead
    // of waiting out the deadline.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (Pactl::run({QStringLiteral("info")}, address())) {
            m_running = true;
            return;
        }
        QThread::msleep(20);
    }
}

PrivateSoundServer::~PrivateSoundServer()
{
    thaw();
    kill();
}

QString PrivateSoundServer::address() const
{
    return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native"));
}

QString PrivateSoundServer::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void PrivateSoundServer::kill()
{
    // kill() may be called again: it always leaves m_running false, even when the process had
    // already ended.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_running = false;
}

void PrivateSoundServer::freeze()
{
    // The state check means a signal goes only to a process that QProcess still sees running.
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void PrivateSoundServer::thaw()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGCONT);
}
