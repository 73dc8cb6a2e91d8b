// RecordingStorage.h: a statistics storage for tests that loads a given record and keeps every snapshot it
// is asked to write, failing while told to. Shared with the test through a pointer that outlives the store.
#pragma once

#include "stats/StatsStorage.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

struct RecordingStorageLog
{
    std::mutex mutex;
    QList<StatsStorage::Save> writes;
    bool failing = false;
    std::chrono::microseconds writeTime {0}; // how long each write takes, for the thread tests

    qsizetype count()
    {
        const std::lock_guard lock(mutex);
        return writes.size();
    }
    StatsData last()
    {
        const std::lock_guard lock(mutex);
        return writes.isEmpty() ? StatsData() : writes.last().data;
    }
};

class RecordingStorage final : public StatsStorage
{
public:
    RecordingStorage(std::shared_ptr<RecordingStorageLog> log, StatsData loaded = {})
        : m_log(std::move(log))
        , m_loaded(std::move(loaded))
    {
    }

    StatsData load() override { return m_loaded; }
    Expected<void> write(Save &save) override
    {
        if (m_log->writeTime.count() > 0)
            std::this_thread::sleep_for(m_log->writeTime);
        const std::lock_guard lock(m_log->mutex);
        m_log->writes.append(save);
        save.backupPending = false;
        if (m_log->failing)
            return Error {QStringLiteral("the disk is full")};
        return {};
    }

private:
    std::shared_ptr<RecordingStorageLog> m_log;
    StatsData m_loaded;
};
