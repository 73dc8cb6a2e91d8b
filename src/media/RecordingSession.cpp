// RecordingSession.cpp: the movie size rule.
#include "media/RecordingSession.h"

#include <algorithm>
#include <cmath>

QSize RecordingSession::outputSize(QSizeF size, double scale)
{
    const double width = size.width() * scale;
    const double height = size.height() * scale;
    const double longest = std::max(width, height);
    // Example: 2560×1440 at scale 2 is 5120×2880, factor 0.75 gives 3840×2160; a longest side of 1
    // or less leaves the factor at 1.
    const double factor = longest > 1 ? std::min(kLongestSide / longest, 1.0) : 1.0;
    const auto even = [factor](double side) { return std::max(2, 2 * int(std::trunc(side * factor * 0.5))); };
    return QSize(even(width), even(height));
}
