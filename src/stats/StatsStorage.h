// StatsStorage.h: where a statistics store keeps its record: it loads it once at creation and writes
// snapshots of it on the save thread. The statistics file is the program's one; tests give their own.
#pragma once

#include "base/Expected.h"
#include "stats/StatsData.h"

class StatsStorage
{
public:
    // One save: a snapshot of the record and what must happen around writing it.
    struct Save
    {
        StatsData data;
        // In: a file of the first format was loaded, and is copied aside before it is first replaced.
        // Out: false once that is done (or nothing needed copying), even when the write then failed.
        bool backupPending = false;
        // The user reset the record since the last save that succeeded: a file kept from being saved over
        // (one of a newer format) may now be replaced.
        bool replaceKept = false;
        // The user reset the record: the old counts kept beside the file (the first format's backup, files
        // set aside as unreadable) are deleted before it is written.
        bool removeLeftovers = false;
    };

    virtual ~StatsStorage() = default;

    // The stored record, or a fresh one; never fails (what it can't read it deals with itself). [main]
    virtual StatsData load() = 0;
    // Writes the snapshot; the error's message says why it failed. [save]
    virtual Expected<void> write(Save &save) = 0;
};
