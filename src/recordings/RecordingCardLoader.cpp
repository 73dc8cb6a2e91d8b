// RecordingCardLoader.cpp: the attempts, each a poster read then a facts read, and the growing waits.
#include "recordings/RecordingCardLoader.h"

#include "base/Scheduler.h"

RecordingCardLoader::Readers RecordingCardLoader::movieReaders()
{
    return {&RecordingInfo::poster, &RecordingInfo::facts};
}

RecordingCardLoader::RecordingCardLoader(Scheduler &scheduler, Readers readers, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_readers(std::move(readers))
{
}

RecordingCardLoader::~RecordingCardLoader()
{
    m_scheduler.cancel(m_wait);
}

void RecordingCardLoader::start(const QString &path)
{
    start(path, FileStamp());
}

void RecordingCardLoader::start(const QString &path, const FileStamp &stamp)
{
    cancel();
    m_path = path;
    m_stamp = stamp;
    m_attempt = 0;
    m_running = true;
    attempt(m_run);
}

void RecordingCardLoader::cancel()
{
    ++m_run;
    m_scheduler.cancelAndClear(m_wait);
    m_running = false;
}

void RecordingCardLoader::attempt(quint64 run)
{
    if (run != m_run)
        return;
    if (m_poster || !m_readers.poster) {
        readFacts(run);
        return;
    }
    m_readers.poster(m_path, this, [this, run](std::optional<QImage> image) {
        // A late answer still fills in a missing poster: it is the same file's.
        if (image && !m_poster) {
            m_poster = std::move(image);
            Q_EMIT posterChanged();
        }
        readFacts(run);
    });
}

void RecordingCardLoader::readFacts(quint64 run)
{
    if (run != m_run)
        return;
    if (hasCurrentFacts() || !m_readers.facts) {
        finishAttempt(run);
        return;
    }
    m_readers.facts(m_path, this, [this, run, stamp = m_stamp](std::optional<RecordingInfo::Facts> facts) {
        // A late answer still fills in missing facts (it is the same file's); only the run under way
        // replaces facts already found.
        if (facts && (!m_facts || run == m_run)) {
            const bool changed = facts != m_facts;
            m_facts = facts;
            m_factsStamp = stamp;
            if (changed)
                Q_EMIT factsChanged();
        }
        finishAttempt(run);
    });
}

void RecordingCardLoader::finishAttempt(quint64 run)
{
    if (run != m_run)
        return;
    if ((m_poster && hasCurrentFacts()) || m_attempt + 1 >= kMaxAttempts) {
        end();
        return;
    }
    // 1 s after the first attempt, 2 s after the second, 3 s after the third.
    m_wait = m_scheduler.after(m_attempt + 1, this, [this, run] {
        m_wait = 0;
        if (run != m_run)
            return;
        ++m_attempt;
        attempt(run);
    });
}

void RecordingCardLoader::end()
{
    m_running = false;
}

bool RecordingCardLoader::hasCurrentFacts() const
{
    return m_facts && m_factsStamp == m_stamp;
}
