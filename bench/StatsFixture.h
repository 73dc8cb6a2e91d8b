// StatsFixture.h: the record every statistics benchmark works on: ten years of use (3660 days of
// counters; the last 90 with 24 hours, 20 applications and 20 sounds; a recording every third day; full
// all-time tallies), made from a fixed seed so runs compare.
#pragma once

#include "stats/StatsCalendar.h"
#include "stats/StatsData.h"
#include "stats/StatsStorage.h"

#include <QDate>
#include <QDateTime>

namespace StatsFixture {

// The last day of the record, and an instant in it (10:30 UTC).
QDate today();
QDateTime now();
// The calendar the record was made in (UTC, weeks from Monday).
StatsCalendar calendar();
// The ten-year record up to today().
StatsData tenYears(unsigned seed = 2026);

// A storage that loads a given record and writes nothing.
class Storage final : public StatsStorage
{
public:
    explicit Storage(StatsData data)
        : m_data(std::move(data))
    {
    }
    StatsData load() override { return m_data; }
    Expected<void> write(Save &save) override
    {
        save.backupPending = false;
        return {};
    }

private:
    StatsData m_data;
};

} // namespace StatsFixture
