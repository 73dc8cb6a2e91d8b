// HoverPreviewer.h: decides when a hover sample plays for every element of the settings window that can be
// heard by resting the pointer on it (the sound cards, the scroll-sound chips). Each element is named by a
// string key ("card-crisp", "card-custom", "scroll-fine"). A sample plays once the pointer has rested 0.15 s
// on an element, at most once per visit, and never within 0.4 s of the last time that element sounded.
// One instance, made by the application for the process's life and handed to the views through the
// settings context. Time and delays come from the scheduler. Main thread only.
#pragma once

#include "base/Scheduler.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>

class HoverPreviewer : public QObject
{
    Q_OBJECT

public:
    explicit HoverPreviewer(Scheduler &scheduler, QObject *parent = nullptr);

    // The key whose sample waits or was last pressed; the key heard during the current visit.
    std::optional<QString> pendingKey() const { return m_pendingKey; }
    std::optional<QString> visited() const { return m_visited; }
    bool isWaiting() const { return m_scheduler.isPending(m_pending); }
    // When the element last sounded (hover sample or press), in the scheduler's seconds.
    std::optional<double> lastPlayed(const QString &key) const;

    // The pointer moved over the element `key` while no mouse button is held: its sample (`play`) is due
    // 0.15 s after the last such move, unless already heard during this visit.
    void moved(const QString &key, std::function<void()> play);
    // The pointer left `key`; none forgets every hover state.
    void cancel(const std::optional<QString> &key);
    // The element was pressed and sounded by itself: no hover sample now, none for the rest of this visit,
    // and none within 0.4 s.
    void played(const QString &key);

    static constexpr double kRestDelay = 0.15;
    static constexpr double kCoolDown = 0.4;

private:
    void fire(const QString &key, const std::function<void()> &play);

    Scheduler &m_scheduler;
    Scheduler::TaskId m_pending = 0;
    std::optional<QString> m_pendingKey;
    std::map<QString, double> m_lastPlayed;
    std::optional<QString> m_visited;
};
