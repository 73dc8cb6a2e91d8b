// LogCapture.h: collects the program's log lines, formatted as the handler writes them, while a test
// runs ("zinnet[sound] info: ..."); they still go to standard error as well. Any thread may log. Debug lines,
// which the program writes only when asked, are collected for the categories a test names.
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <vector>

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Writes `category`'s debug lines too until the capture ends.
    void showDebug(const QLoggingCategory &category);

    QStringList lines() const;
    // How many lines equal `line` exactly.
    int count(const QString &line) const;
    // How many lines start with `prefix`.
    int countStartingWith(const QString &prefix) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QStringList m_lines;
    std::vector<QLoggingCategory *> m_debugShown;
};
