// Clock.cpp: the system's monotonic clock.
#include "base/Clock.h"

#include <ctime>

double SystemClock::now() const
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
