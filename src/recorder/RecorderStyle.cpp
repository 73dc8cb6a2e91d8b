// RecorderStyle.cpp: the three constants.
#include "recorder/RecorderStyle.h"

#include <algorithm>

namespace RecorderStyle {

const QColor &red()
{
    // Each colour and the spring is a function-local static, built on the first call and returned
    // by reference after that.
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

QColor white(double opacity)
{
    QColor c(Qt::white);
    // Clamping first means 1.5 gives opaque white and -0.2 gives fully transparent white.
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

} // namespace RecorderStyle
