// LogCapture.cpp: a message handler that records and chains. Main thread only.
#include "LogCapture.h"

#include "platform/Log.h"

namespace {

// One capture at a time: the constructor points s_current at the newest capture, and destruction
// clears it.
LogCapture *s_current = nullptr;
QtMessageHandler s_previous = nullptr;

} // namespace

void LogCapture::record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_current)
        s_current->m_lines.append(Log::formatLine(type, context.category, message));
    if (s_previous)
        s_previous(type, context, message);
}

LogCapture::LogCapture()
{
    s_current = this;
    s_previous = qInstallMessageHandler(record);
}

LogCapture::~LogCapture()
{
    // Puts back the handler installed before this capture, then stops recording into this object.
    qInstallMessageHandler(s_previous);
    s_current = nullptr;
}
