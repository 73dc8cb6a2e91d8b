// Screens.h: the frames of all screens in global logical pixels, top-left origin. Needs a QGuiApplication.
#pragma once

#include <QList>
#include <QRectF>

namespace Screens {

QList<QRectF> frames();

} // namespace Screens
