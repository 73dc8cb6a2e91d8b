// ZinnetProcess.h: the real program started for an end-to-end test, with a home of its own, its log
// collected line by line. Stopped with SIGTERM (the normal termination path) when the test ends.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

class ZinnetProcess
{
public:
    // A fresh temporary home; `home` may be given to share one between runs.
    explicit ZinnetProcess(const QString &home = QString());
    ~ZinnetProcess();

    QString home() const { return m_home; }
    QString settingsFile() const { return m_home + QStringLiteral("/.config/Zinnet/Zinnet.conf"); }
    QProcessEnvironment &environment() { return m_env; }
    // Writes preferences into the settings file, as the user would have stored them before a start.
    void writeSettings(const QVariantMap &values);
    // A preference as the settings file holds it now (invalid when it is not stored).
    QVariant storedSetting(const QString &key) const;

    // Starts as on the very first run, with the welcome tour. By default a test starts as a user who has seen
    // the tour ("-onboardingVersion 1" for that run, nothing written), so that no tour window covers the
    // screen it clicks on.
    void startWithTour() { m_skipTour = false; }
    // Starts with the release-notes check as it is. By default a test starts as a user who has seen the notes
    // of every version ("-whatsNew.lastSeenVersion 999999" for that run), so that no notes window covers
    // the screen.
    void startWithNotes() { m_skipNotes = false; }

    // Another build of the program than the one of this build tree.
    void setProgram(const QString &program) { m_program = program; }
    bool start(const QStringList &arguments = {});
    // Waits until a log line of the latest run contains `text` (or the process ended, or time ran out).
    bool waitForLog(const QString &text, int timeoutMs = 30000);
    // Every run's lines, for a test to show when it fails.
    QStringList logLines();
    // How many lines of the latest run contain `text`.
    int countLog(const QString &text);
    // Waits until the program has ended; also true when it had already ended (a wait for its log may have
    // seen it go, and QProcess then no longer waits for it).
    bool waitForExit(int timeoutMs = 10000);
    // SIGTERM, then waits; returns the exit code (or -1).
    int stop(int timeoutMs = 10000);
    qint64 pid() const { return m_process.processId(); }
    QProcess &process() { return m_process; }

    // Runs another copy in the same home and environment to the end; returns its exit code.
    int runSecondCopy(const QStringList &arguments = {}, int timeoutMs = 10000);

private:
    void drain();

    QTemporaryDir m_tempHome;
    QString m_program;
    QString m_home;
    QProcessEnvironment m_env;
    QProcess m_process;
    QStringList m_lines;
    qsizetype m_runStart = 0; // the first line of the latest run
    QByteArray m_partial;
    bool m_skipTour = true;
    bool m_skipNotes = true;
};
