// ZinnetProcess.cpp: starting, watching and stopping the program under test.
#include "support/ZinnetProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>

#include <csignal>

#ifndef ZINNET_BINARY
#define ZINNET_BINARY "zinnet"
#endif

ZinnetProcess::ZinnetProcess(const QString &home)
    : m_home(home.isEmpty() ? m_tempHome.path() : home)
    , m_env(QProcessEnvironment::systemEnvironment())
{
    m_env.insert(QStringLiteral("HOME"), m_home);
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/.local/share"));
    m_env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QStringLiteral("/.cache"));
    m_env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QDir().mkpath(m_home + QStringLiteral("/.config"));
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

ZinnetProcess::~ZinnetProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        stop(5000);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void ZinnetProcess::writeSettings(const QVariantMap &values)
{
    QSettings file(settingsFile(), QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        file.setValue(it.key(), it.value());
}

QVariant ZinnetProcess::storedSetting(const QString &key) const
{
    const QSettings file(settingsFile(), QSettings::IniFormat);
    return file.value(key);
}

bool ZinnetProcess::start(const QStringList &arguments)
{
    m_process.setProcessEnvironment(m_env);
    QStringList all = arguments;
    if (m_skipTour)
        all = QStringList {QStringLiteral("-onboardingVersion"), QStringLiteral("1")} + all;
    m_process.start(m_program.isEmpty() ? QStringLiteral(ZINNET_BINARY) : m_program, all);
    return m_process.waitForStarted(5000);
}

void ZinnetProcess::drain()
{
    m_partial += m_process.readAllStandardError();
    qsizetype newline;
    while ((newline = m_partial.indexOf('\n')) >= 0) {
        m_lines.append(QString::fromUtf8(m_partial.left(newline)));
        m_partial.remove(0, newline + 1);
    }
}

bool ZinnetProcess::waitForLog(const QString &text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        drain();
        for (const QString &line : std::as_const(m_lines))
            if (line.contains(text))
                return true;
        if (m_process.state() == QProcess::NotRunning || timer.elapsed() > timeoutMs)
            return false;
        m_process.waitForReadyRead(50);
    }
}

QStringList ZinnetProcess::logLines()
{
    drain();
    return m_lines;
}

int ZinnetProcess::countLog(const QString &text)
{
    drain();
    int n = 0;
    for (const QString &line : std::as_const(m_lines))
        n += line.contains(text) ? 1 : 0;
    return n;
}

int ZinnetProcess::stop(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitCode();
    ::kill(pid_t(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(timeoutMs))
        return -1;
    drain();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int ZinnetProcess::runSecondCopy(const QStringList &arguments, int timeoutMs)
{
    QProcess second;
    second.setProcessEnvironment(m_env);
    second.start(m_program.isEmpty() ? QStringLiteral(ZINNET_BINARY) : m_program, arguments);
    if (!second.waitForFinished(timeoutMs)) {
        second.kill();
        second.waitForFinished();
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}
