// FfmpegLog.cpp: the av_log callback, with FFmpeg's levels mapped to the program's and the category taken from
// the calling thread's scope.
#include "media/FfmpegLog.h"

#include "base/Log.h"
#include "media/MediaLibraries.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdarg>
#include <iterator>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Warnings FFmpeg gives in the ordinary course of the program's own work that change nothing in what it makes:
// who says it (the name in the line's prefix, without its instance number) and how the remark begins. They go
// to debug level, so that the info level keeps the warnings about something that went wrong.
struct Remark
{
    QLatin1StringView speaker;
    QLatin1StringView text;
};
constexpr Remark kExpectedRemarks[] = {
    // The GIF's palettes: in a picture of few colours, two of the boxes palettegen splits the colours into
    // come out as the same colour, which only spends a palette entry twice. Dozens of times a GIF.
    {QLatin1StringView("Parsed_palettegen"), QLatin1StringView("Duped color: ")},
    // Every movie's key frames: one forced on x264's own key-frame interval is an I frame while x264 decides
    // its type, which it then makes the IDR frame asked for; x264 remarks on the change it doesn't keep.
    {QLatin1StringView("libx264"), QLatin1StringView("forced frame type ")},
};

// Whether a line, "[speaker @ 0x…] text", is one of the expected remarks.
bool isExpected(QStringView line)
{
    const qsizetype close = line.indexOf(QLatin1StringView("] "));
    if (!line.startsWith(u'[') || close < 0)
        return false;
    const QStringView speaker = line.mid(1, close - 1);
    const QStringView text = line.mid(close + 2);
    return std::any_of(std::begin(kExpectedRemarks), std::end(kExpectedRemarks),
        [&](const Remark &remark) { return speaker.startsWith(remark.speaker) && text.startsWith(remark.text); });
}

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
    else if (isExpected(message))
        qCDebug(category).noquote() << message;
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
