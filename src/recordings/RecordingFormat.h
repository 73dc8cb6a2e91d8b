// RecordingFormat.h: the forms a recording can be saved in (a MOV copy, an MP4, a GIF, the vertical clip,
// the zoomed copy) and their text forms. Pure value; any thread.
#pragma once

#include <QString>

#include <array>
#include <optional>

enum class RecordingFormat { Mov, Mp4, Gif, Clip, Zoom };

inline constexpr std::array<RecordingFormat, 5> kAllRecordingFormats {
    RecordingFormat::Mov, RecordingFormat::Mp4, RecordingFormat::Gif, RecordingFormat::Clip, RecordingFormat::Zoom};

inline QString recordingFormatText(RecordingFormat format)
{
    switch (format) {
    case RecordingFormat::Mov:
        return QStringLiteral("mov");
    case RecordingFormat::Mp4:
        return QStringLiteral("mp4");
    case RecordingFormat::Gif:
        return QStringLiteral("gif");
    case RecordingFormat::Clip:
        return QStringLiteral("clip");
    case RecordingFormat::Zoom:
        return QStringLiteral("zoom");
    }
    return QStringLiteral("mov");
}

// Only the exact text forms count.
inline std::optional<RecordingFormat> recordingFormatFromText(const QString &text)
{
    for (RecordingFormat format : kAllRecordingFormats) {
        if (recordingFormatText(format) == text)
            return format;
    }
    return std::nullopt;
}
