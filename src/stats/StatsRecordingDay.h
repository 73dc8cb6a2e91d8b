// StatsRecordingDay.h: the screen recordings finished on one day.
#pragma once

#include <QtGlobal>

struct StatsRecordingDay
{
    qint64 count = 0; // finished recordings
    qint64 seconds = 0; // their total length in whole seconds
    qint64 clicks = 0; // clicks counted while they were recorded

    friend bool operator==(const StatsRecordingDay &, const StatsRecordingDay &) = default;
};
