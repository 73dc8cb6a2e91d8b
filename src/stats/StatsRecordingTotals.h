// StatsRecordingTotals.h: all-time screen-recording totals.
#pragma once

#include "stats/StatsTally.h"

struct StatsRecordingTotals
{
    qint64 count = 0;
    qint64 seconds = 0;
    qint64 clicks = 0;
    qint64 longest = 0; // seconds of the longest recording
    qint64 area = 0; // recordings of a screen area rather than a whole display
    qint64 microphone = 0; // recordings made with the microphone on
    StatsTally apps; // seconds each application was in front while recording, at most 20 entries

    bool isZero() const { return *this == StatsRecordingTotals(); }

    friend bool operator==(const StatsRecordingTotals &, const StatsRecordingTotals &) = default;
};
