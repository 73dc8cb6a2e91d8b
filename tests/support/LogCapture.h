// LogCapture.h: collects the program's log lines, formatted as the handler writes them, while a test
// runs ("zinnet[sound] info: ..."); they still go to standard error as well. Any thread may log.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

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
};
