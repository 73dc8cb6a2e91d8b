// X11Painting.cpp: the choice of pixel transfer, through Qt's xcb switch.
#include "platform/X11Painting.h"

#include <QByteArray>
#include <QtGlobal>

void X11Painting::sendPixelsOverTheConnection()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}
