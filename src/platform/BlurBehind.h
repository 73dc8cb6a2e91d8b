// BlurBehind.h: blurring what lies behind a translucent window. On X11 only some compositing managers do it:
// KWin's blur effect announces itself with a property named _KDE_NET_WM_BLUR_BEHIND_REGION on the root window
// and blurs behind each window that carries one. Elsewhere (xcompmgr, picom without blur, no compositing
// manager) a material meant to be frosted is better drawn opaque. Does nothing off X11. Main thread.
#pragma once

class QWindow;

namespace BlurBehind {

// Whether the running compositing manager blurs behind windows that ask.
bool available();
// Asks for the whole of `window` to be blurred behind (an empty region means all of it).
void request(QWindow *window);

} // namespace BlurBehind
