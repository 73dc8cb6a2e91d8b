// PillModel.h: what the recording pill shows: since when the recording runs (its clock counts from there) and
// whether a stop is under way. The recorder controller owns the one model, sets its fields for each recording
// and its callbacks; the pill only shows it. Times are seconds on the program's Clock. Main thread only.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Clock;

class PillModel : public QObject
{
    Q_OBJECT

public:
    // Starts counting from `clock`'s now.
    explicit PillModel(const Clock &clock, QObject *parent = nullptr);

    double startedAt() const { return m_startedAt; }
    bool isStopping() const { return m_stopping; }

    // The clock's text at `now`: the whole seconds passed since startedAt() at the last refresh moment
    // (startedAt, startedAt + 1 s, ...); "0:00" before the start.
    QString elapsedText(double now) const;
    // The next refresh moment after `now`.
    double nextRefresh(double now) const;

    void setStartedAt(double startedAt);
    void setStopping(bool stopping);

    std::function<void()> onStop; // stop and save
    std::function<void()> onDiscard; // stop and throw the recording away

Q_SIGNALS:
    void changed();

private:
    double m_startedAt;
    bool m_stopping = false;
};
