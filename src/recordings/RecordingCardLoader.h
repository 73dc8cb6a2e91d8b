// RecordingCardLoader.h: fetches a recording card's poster and movie facts, trying again while the movie
// can't be read yet (a recording still being written): at most four attempts, 1, 2 and 3 seconds apart on
// the Scheduler. What was found stays and is never asked for again; a new start (the file changed) begins
// the attempts afresh. Owned by its card; main thread only (the reads themselves run on pool threads).
#pragma once

#include "recordings/RecordingInfo.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class Scheduler;

class RecordingCardLoader : public QObject
{
    Q_OBJECT

public:
    // Asynchronous reads: the answer (or none) comes back on the main thread while `context` exists.
    struct Readers
    {
        std::function<void(const QString &, const QObject *, std::function<void(std::optional<QImage>)>)> poster;
        std::function<void(const QString &, const QObject *, std::function<void(std::optional<RecordingInfo::Facts>)>)>
            facts;
    };
    // RecordingInfo's poster and facts.
    static Readers movieReaders();

    static constexpr int kMaxAttempts = 4;

    RecordingCardLoader(Scheduler &scheduler, Readers readers, QObject *parent = nullptr);
    ~RecordingCardLoader() override;

    const std::optional<QImage> &poster() const { return m_poster; }
    const std::optional<RecordingInfo::Facts> &facts() const { return m_facts; }
    bool isRunning() const { return m_running; }

    // Starts the attempts for `path` from the first, cancelling a run under way; what was found stays.
    void start(const QString &path);
    // Stops at the next step; a read under way still completes and fills in what it finds.
    void cancel();

Q_SIGNALS:
    void posterChanged();
    void factsChanged();

private:
    void attempt(quint64 run);
    void readFacts(quint64 run);
    void finishAttempt(quint64 run);
    void end();

    Scheduler &m_scheduler;
    Readers m_readers;
    QString m_path;
    std::optional<QImage> m_poster;
    std::optional<RecordingInfo::Facts> m_facts;
    quint64 m_run = 0; // counts starts and cancels; a step of an older run does nothing
    int m_attempt = 0;
    std::uint64_t m_wait = 0; // the scheduled wait between attempts
    bool m_running = false;
};
