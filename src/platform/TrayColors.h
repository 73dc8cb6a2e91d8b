// TrayColors.h: what an XEmbed system tray says about its colours, so a tray icon can be drawn to read on
// it: the foreground colour the tray publishes for symbolic icons (_NET_SYSTEM_TRAY_COLORS on the tray
// manager's window), else the colour of the tray's own background around the icon. Main thread only.
#pragma once

#include <QColor>
#include <QRect>

#include <optional>

namespace TrayColors {

// The tray's published foreground colour, when an XEmbed tray of the first screen publishes one.
std::optional<QColor> publishedForeground();
// The tray's background around `iconFrame` (screen coordinates): the screen's colour at the frame's
// corners, which the icon leaves clear, when they agree; none when they differ or nothing can be read.
std::optional<QColor> backgroundAround(const QRect &iconFrame);

} // namespace TrayColors
