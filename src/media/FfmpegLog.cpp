// FfmpegLog.cpp: the av_log callback, with FFmpeg's levels mapped to the program's and the category taken from
// the calling thread's scope.
#include "media/FfmpegLog.h"

#include "base/Log.h"
#include "media/MediaLibraries.h"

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
// The work this thread does with FFmpeg; null: movies.
thread_local const QLoggingCategory *t_category = nullptr;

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
    const QLoggingCategory &category = t_category ? *t_category : lcScreenRecording();
    if (severity <= AV_LOG_FATAL)
        qCCritical(category).noquote() << message;
    else if (severity <= AV_LOG_ERROR)
        qCWarning(category).noquote() << message;
    else
        qCInfo(category).noquote() << message;
}

} // namespace

namespace FfmpegLog {

void route()
{
    // Not now: FFmpeg is loaded on its first use, and the callback goes in as it is.
    MediaLibraries::whenLoaded([] { av_log_set_callback(&callback); });
}

Scope::Scope(const QLoggingCategory &category)
    : m_outer(t_category)
{
    t_category = &category;
}

Scope::~Scope()
{
    t_category = m_outer;
}

} // namespace FfmpegLog
