// ScreenRecorder.cpp: the recorder engine's helpers.
#include "recorder/ScreenRecorder.h"

#include <algorithm>
#include <cmath>

QString ScreenRecorder::elapsedText(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    seconds = std::min(seconds, 1e15); // far beyond any recording, and still a whole number of qint64
    const qint64 whole = qint64(std::floor(seconds));
    const qint64 hours = whole / 3600;
    const qint64 minutes = whole / 60 % 60;
    const qint64 secs = whole % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(secs, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(secs, 2, 10, QLatin1Char('0'));
}
