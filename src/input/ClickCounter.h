// ClickCounter.h: the multi-click count of each press (1 single, 2 double, 3 triple, ...), which the
// X server does not give: a press of the same button as the previous press, within the desktop's
// double-click interval and distance of it, counts one up; any other press counts 1.
#pragma once

#include <QPointF>

class ClickCounter
{
public:
    // The count of a press of `rawButton` at `at` (logical pixels) at the server time `timeMs` (which
    // wraps around after 49 days). `intervalMs` and `distance` are the desktop's double-click settings;
    // the distance is measured along each axis.
    int press(int rawButton, QPointF at, quint32 timeMs, int intervalMs, double distance);
    // Forgets the previous press.
    void reset() { m_count = 0; }

private:
    int m_button = -1;
    QPointF m_at;
    quint32 m_time = 0;
    int m_count = 0;
};
