// Screens.h: the frames of all screens in global logical pixels, top-left origin, the primary screen first.
// Needs a QGuiApplication.
#pragma once

#include <QList>
#include <QRectF>

namespace Screens {

QList<QRectF> frames();

// A screen's whole frame and its visible part: the frame without the desktop's panels and docks.
struct Area
{
    QRectF frame;
    QRectF visibleFrame;
};
// Every screen, in the order of frames().
QList<Area> areas();

} // namespace Screens
