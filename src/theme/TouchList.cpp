// TouchList.cpp: the list's three edits.
#include "theme/TouchList.h"

#include <algorithm>

const Touch *TouchList::find(std::uint64_t id) const
{
    const auto it = std::find_if(m_touches.begin(), m_touches.end(), [id](const Touch &t) { return t.id == id; });
    // The pointer is invalidated by the next press or remove.
    return it == m_touches.end() ? nullptr : &*it;
}

const Touch &TouchList::press(QPointF point, Button button)
{
    // Ids start at 1 and only grow, so no id is reused. On the ninth press the erase drops the
    // first touch.
    m_touches.push_back(Touch {m_nextId++, point, button, false});
    if (m_touches.size() > kLimit)
        m_touches.erase(m_touches.begin(), m_touches.end() - kLimit);
    return m_touches.back();
}

std::optional<std::uint64_t> TouchList::release(Button button)
{
    // Searching from the back marks the newest matching touch.
    for (auto it = m_touches.rbegin(); it != m_touches.rend(); ++it) {
        if (it->button == button && !it->released) {
            it->released = true;
            return it->id;
        }
    }
    return std::nullopt;
}

bool TouchList::remove(std::uint64_t id)
{
    const auto before = m_touches.size();
    // Ids are unique, so at most one touch is removed.
    std::erase_if(m_touches, [id](const Touch &t) { return t.id == id; });
    return m_touches.size() != before;
}
