// LogCapture.cpp: a message handler that records, then hands the message on.
#include "support/LogCapture.h"

#include "base/Log.h"

#include <algorithm>

namespace {

LogCapture *s_current = nullptr;

} // namespace

LogCapture::LogCapture()
{
    s_current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    for (QLoggingCategory *category : m_debugShown)
        category->setEnabled(QtDebugMsg, false);
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

void LogCapture::showDebug(const QLoggingCategory &category)
{
    if (!category.isDebugEnabled()) {
        // The program's categories are handed out const; a test may still switch one's levels, as the logging
        // rules do.
        auto *shown = const_cast<QLoggingCategory *>(&category);
        shown->setEnabled(QtDebugMsg, true);
        m_debugShown.push_back(shown);
    }
}

QStringList LogCapture::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int LogCapture::count(const QString &line) const
{
    std::lock_guard lock(m_mutex);
    return int(m_lines.count(line));
}

int LogCapture::countStartingWith(const QString &prefix) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_lines.begin(), m_lines.end(), [&](const QString &l) { return l.startsWith(prefix); }));
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (LogCapture *capture = s_current) {
        {
            std::lock_guard lock(capture->m_mutex);
            capture->m_lines << Log::formatLine(type, context.category, message);
        }
        if (capture->m_previous)
            capture->m_previous(type, context, message);
    }
}
