// FrozenTime.h: pins the tour's pictures (the hero icon, the tray drawing) to one moment of their animation,
// for screenshots and tests. Set on a widget, it holds for that widget and everything inside it; the program
// itself never sets it. Main thread only.
#pragma once

#include <optional>

class QWidget;

namespace FrozenTime {

// The frozen time in force for `widget`: the nearest one set on it or an ancestor; none means live.
std::optional<double> of(const QWidget *widget);
// Freezes `widget` and its children at `seconds`, or lets them run again (none), and repaints them.
void set(QWidget *widget, std::optional<double> seconds);

} // namespace FrozenTime
