// FfmpegLog.cpp: the av_log callback, with FFmpeg's levels mapped to the program's.
#include "media/FfmpegLog.h"

#include "base/Log.h"

#include <QByteArray>
#include <QString>

#include <cstdarg>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// FFmpeg may hand over one line in several calls; each thread gathers its own until the newline.
thread_local QByteArray t_pending;
thread_local int t_printPrefix = 1;

void callback(void *context, int level, const char *format, va_list arguments)
{
    const int severity = level & 0xff; // above are colour hints
    if (severity > AV_LOG_WARNING)
        return;
    char piece[1024];
    va_list copy;
    va_copy(copy, arguments);
    // With the prefix FFmpeg's own messages carry: which part of it speaks ("[wav @ 0x…]").
    av_log_format_line2(context, level, format, copy, piece, int(sizeof piece), &t_printPrefix);
    va_end(copy);
    t_pending += piece;
    if (!t_pending.endsWith('\n'))
        return;
    const QString message = QString::fromUtf8(t_pending).trimmed();
    t_pending.clear();
    if (message.isEmpty())
        return;
    if (severity <= AV_LOG_ERROR)
        qCCritical(lcSound).noquote() << message;
    else
        qCWarning(lcSound).noquote() << message;
}

} // namespace

namespace FfmpegLog {

void route()
{
    av_log_set_callback(&callback);
}

} // namespace FfmpegLog
