// TouchList.h: the presses a try pad shows, oldest first and never more than eight: a press appends (dropping
// the oldest beyond eight), a release marks the newest unreleased touch of its button, and a touch is taken
// away by its id once its glow has faded. Pure logic; the pads own one each. Main thread only.
#pragma once

#include "theme/Touch.h"

#include <optional>
#include <vector>

class TouchList
{
public:
    static constexpr std::size_t kLimit = 8;

    const std::vector<Touch> &touches() const { return m_touches; }
    bool isEmpty() const { return m_touches.empty(); }
    const Touch *find(std::uint64_t id) const;

    // Appends a new unreleased touch and drops the oldest ones beyond the limit; returns the new touch.
    const Touch &press(QPointF point, Button button);
    // Marks the newest unreleased touch of `button` released and returns its id; none when there is no such
    // touch (a press that began elsewhere), and then nothing changes.
    std::optional<std::uint64_t> release(Button button);
    // Removes the touch with `id`; false when it is not there (already dropped by the limit).
    bool remove(std::uint64_t id);

private:
    std::vector<Touch> m_touches;
    std::uint64_t m_nextId = 1;
};
