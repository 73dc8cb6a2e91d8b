// ZoomMode.h: the zoom the user picks in the preview window (off, towards the clicks, following the
// pointer) and its stored text form. Pure value; any thread.
#pragma once

#include <QString>

#include <array>
#include <optional>

enum class ZoomMode { Off, Clicks, Follow };

inline constexpr std::array<ZoomMode, 3> kAllZoomModes {ZoomMode::Off, ZoomMode::Clicks, ZoomMode::Follow};

inline QString zoomModeText(ZoomMode mode)
{
    switch (mode) {
    case ZoomMode::Off:
        return QStringLiteral("off");
    case ZoomMode::Clicks:
        return QStringLiteral("clicks");
    case ZoomMode::Follow:
        return QStringLiteral("follow");
    }
    return QStringLiteral("off");
}

// Only the exact text forms count ("Follow" or "" give none).
inline std::optional<ZoomMode> zoomModeFromText(const QString &text)
{
    for (ZoomMode mode : kAllZoomModes) {
        if (zoomModeText(mode) == text)
            return mode;
    }
    return std::nullopt;
}
