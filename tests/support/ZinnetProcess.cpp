// ZinnetProcess.cpp: starting, watching and stopping the program under test.
#include "support/ZinnetProcess.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>

#include <gtest/gtest.h>

#include <csignal>
#include <utility>
#include <sys/prctl.h>
#include <unistd.h>

#ifndef ZINNET_BINARY
#define ZINNET_BINARY "bin/zinnet"
#endif

namespace {

// A test that dies (an abort under a sanitizer, a crash, a kill by ctest's timeout) runs no destructor; the
// program it started must still end, or it keeps the session name and the next test finds "Zinnet already
// runs". The kernel sends the child SIGTERM when the test process goes.
void endWithTheTest(QProcess &process)
{
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != test) // the test died before the line above took effect
            ::raise(SIGTERM);
    });
}

// A build with the sanitizers reports on the program's standard error and, for a leak, only as it exits: a
// report there fails the test that started the program, as one in the test's own process would.
void failOnSanitizerReports(const QStringList &lines)
{
    static const char *const markers[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error: "};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (const char *marker : markers) {
            if (lines.at(i).contains(QLatin1String(marker))) {
                ADD_FAILURE() << "the program reported:\n" << qPrintable(lines.mid(i, 60).join(QLatin1Char('\n')));
                return;
            }
        }
    }
}

} // namespace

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
    endWithTheTest(m_process);
}

ZinnetProcess::~ZinnetProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        stop(5000);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    if (m_process.isOpen())
        drain();
    if (!m_partial.isEmpty())
        m_lines.append(QString::fromUtf8(std::exchange(m_partial, {})));
    failOnSanitizerReports(m_lines);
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
    // What an earlier run said stays in logLines(), but must not answer for this run: a restarted program
    // is waited for until it says "Zinnet started" itself.
    if (m_process.isOpen() && m_process.state() == QProcess::NotRunning)
        drain();
    if (!m_partial.isEmpty())
        m_lines.append(QString::fromUtf8(std::exchange(m_partial, {})));
    m_runStart = m_lines.size();
    m_process.setProcessEnvironment(m_env);
    QStringList all = arguments;
    if (m_skipTour)
        all = QStringList {QStringLiteral("-onboardingVersion"), QStringLiteral("1")} + all;
    if (m_skipNotes)
        all = QStringList {QStringLiteral("-whatsNew.lastSeenVersion"), QStringLiteral("999999")} + all;
    m_process.start(m_program.isEmpty() ? BuildTree::path(ZINNET_BINARY) : m_program, all);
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
        for (qsizetype i = m_runStart; i < m_lines.size(); ++i)
            if (m_lines.at(i).contains(text))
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
    for (qsizetype i = m_runStart; i < m_lines.size(); ++i)
        n += m_lines.at(i).contains(text) ? 1 : 0;
    return n;
}

bool ZinnetProcess::waitForExit(int timeoutMs)
{
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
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
    endWithTheTest(second);
    second.setProcessEnvironment(m_env);
    second.start(m_program.isEmpty() ? BuildTree::path(ZINNET_BINARY) : m_program, arguments);
    if (!second.waitForFinished(timeoutMs)) {
        second.kill();
        second.waitForFinished();
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}
