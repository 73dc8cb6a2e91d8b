// RecorderStyle.h: the recorder's red, the hairline of its heads-up surfaces and the spring of its selection
// changes, shared by the recorder's floating views and later by the preview, the recordings window and the
// click-shortcut views. Each is made once, on first use. Main thread (read from any thread once made).
#pragma once

#include "theme/Motion.h"

#include <QColor>

namespace RecorderStyle {

const QColor &red(); // sRGB 1.0, 0.27, 0.23
const QColor &hairline(); // white at 14 %
const Motion &spring(); // response 0.32 s, damping fraction 0.72
// White at `opacity` (clamped to 0...1): the content colour of the heads-up views.
QColor white(double opacity);

} // namespace RecorderStyle
