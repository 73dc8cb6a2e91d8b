// RecorderStyle.cpp: the three constants.
#include "recorder/RecorderStyle.h"

namespace RecorderStyle {

const QColor &red()
{
    static const QColor c = QColor::fromRgbF(1.0f, 0.27f, 0.23f);
    return c;
}

const QColor &hairline()
{
    static const QColor c = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.14f);
    return c;
}

const Motion &spring()
{
    static const Motion m = Motion::spring(0.32, 0.72);
    return m;
}

} // namespace RecorderStyle
