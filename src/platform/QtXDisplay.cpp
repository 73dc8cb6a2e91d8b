// QtXDisplay.cpp: Qt's X11 native interface.
#include "platform/QtXDisplay.h"

#include <QGuiApplication>

namespace QtXDisplay {

_XDisplay *get()
{
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->display() : nullptr;
}

} // namespace QtXDisplay
