// WindowMove.h: handing a window's drag to the window manager, which moves it with the pointer as it moves a
// window by its title bar. Main thread.
#pragma once

#include <QPoint>

class QWindow;

namespace WindowMove {

// Asks the window manager to move `window` with the pointer while the left button stays down, as if the drag
// had begun with the pointer at `pressedAt` (global, in Qt's pixels): the window goes at once where that
// drag has taken it so far, and the spot pressed stays under the pointer. False, asking nothing, when no
// window manager that moves windows this way runs (or off X11).
bool start(QWindow *window, QPoint pressedAt);

} // namespace WindowMove
