// HoverPreviewer.cpp: the rest delay, the one sample per visit and the cool-down.
#include "settings-ui/HoverPreviewer.h"

HoverPreviewer::HoverPreviewer(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

std::optional<double> HoverPreviewer::lastPlayed(const QString &key) const
{
    const auto it = m_lastPlayed.find(key);
    return it == m_lastPlayed.end() ? std::nullopt : std::optional<double>(it->second);
}

void HoverPreviewer::moved(const QString &key, std::function<void()> play)
{
    // An element already heard this visit stays silent until cancel clears m_visited.
    if (m_visited == key)
        return;
    // Moving onto an element other than the pending one starts a new visit, so an element left
    // without a Leave event can sound again later.
    if (m_pendingKey != key)
        m_visited.reset();
    // Every move starts the rest over, so a pointer that keeps moving never sounds.
    m_scheduler.cancel(m_pending);
    m_pendingKey = key;
    // The task holds its own copies of key and play; m_pending is cleared before fire, so
    // isWaiting reports false while the sample runs.
    m_pending = m_scheduler.after(kRestDelay, this, [this, key, play = std::move(play)] {
        m_pending = 0;
        fire(key, play);
    });
}

void HoverPreviewer::fire(const QString &key, const std::function<void()> &play)
{
    // Fire only acts if this element is still the pending one.
    if (m_pendingKey != key)
        return;
    const double now = m_scheduler.now();
    // For example, last sound at 10.0 s and now 10.3 s: 0.3 < 0.4, so the sample is skipped and
    // the visit is not marked.
    if (const std::optional<double> last = lastPlayed(key); last && now - *last < kCoolDown)
        return; // still un-heard: the next rest may play
    m_lastPlayed[key] = now;
    m_visited = key;
    if (play)
        play();
}

void HoverPreviewer::cancel(const std::optional<QString> &key)
{
    // With no key, every wait and visit is dropped; m_lastPlayed is kept, so cool-downs still
    // apply.
    if (!key) {
        m_visited.reset();
        m_scheduler.cancelAndClear(m_pending);
        m_pendingKey.reset();
        return;
    }
    // Only the named element's state is cleared; a wait for another element keeps running.
    if (m_visited == key)
        m_visited.reset();
    if (m_pendingKey == key) {
        m_scheduler.cancelAndClear(m_pending);
        m_pendingKey.reset();
    }
}

// A press counts as sounding: it drops any wait, marks the visit as heard and stamps the time, so
// the cool-down applies too.
void HoverPreviewer::played(const QString &key)
{
    m_scheduler.cancelAndClear(m_pending);
    m_pendingKey = key;
    m_visited = key;
    m_lastPlayed[key] = m_scheduler.now();
}
