// RecordingCardLoader.h: fetches a recording card's poster and movie facts, trying again while the movie
// can't be read yet (a recording still being written): at most four attempts, 1, 2 and 3 seconds apart on
// the Scheduler. The poster found stays; the facts are read again when a start names a file that changed
// (size or modification time) since they were found, as a movie still being written grows. A new start
// begins the attempts afresh. Owned by its card; main thread only (the reads themselves run on pool threads).
#pragma once

#include "recordings/RecordingInfo.h"

#include <QDateTime>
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

    // What the file looked like when listed.
    struct FileStamp
    {
        qint64 size = 0;
        QDateTime modified;

        bool operator==(const FileStamp &) const = default;
    };

    RecordingCardLoader(Scheduler &scheduler, Readers readers, QObject *parent = nullptr);
    ~RecordingCardLoader() override;

    const std::optional<QImage> &poster() const { return m_poster; }
    const std::optional<RecordingInfo::Facts> &facts() const { return m_facts; }
    bool isRunning() const { return m_running; }

    // Starts the attempts for `path`, listed as `stamp`, from the first, cancelling a run under way; what
    // was found stays, and facts found for another stamp are read again (shown until the new ones come).
    void start(const QString &path, const FileStamp &stamp);
    void start(const QString &path); // a file whose changes aren't known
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
    // Facts were found for the file as the run under way knows it.
    bool hasCurrentFacts() const;

    Scheduler &m_scheduler;
    Readers m_readers;
    QString m_path;
    std::optional<QImage> m_poster;
    std::optional<RecordingInfo::Facts> m_facts;
    FileStamp m_stamp; // of the run under way
    FileStamp m_factsStamp; // of the run that found the facts
    quint64 m_run = 0; // counts starts and cancels; a step of an older run does nothing
    int m_attempt = 0;
    std::uint64_t m_wait = 0; // the scheduled wait between attempts
    bool m_running = false;
};
