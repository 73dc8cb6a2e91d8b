// ClickCounter.cpp: the counting rule.
#include "input/ClickCounter.h"

#include <cmath>

int ClickCounter::press(int rawButton, QPointF at, quint32 timeMs, int intervalMs, double distance)
{
    // Unsigned subtraction keeps the gap right across the wrap of the server's clock.
    const quint32 gap = timeMs - m_time;
    const bool continues = m_count > 0 && rawButton == m_button && gap < quint32(std::max(intervalMs, 0))
        && std::abs(at.x() - m_at.x()) <= distance && std::abs(at.y() - m_at.y()) <= distance;
    m_count = continues ? m_count + 1 : 1;
    m_button = rawButton;
    m_at = at;
    m_time = timeMs;
    return m_count;
}
