// LogCapture.h: collects the log lines written while it lives ("zinnet[tap] notice: ..."), still
// passing them on to the handler that was there before.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    // Lines that contain `text`.
    QStringList matching(const QString &text) const { return m_lines.filter(text); }
    void clear() { m_lines.clear(); }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_lines;
};
