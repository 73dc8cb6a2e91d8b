// InsightWatch.h: a view's claim that the click statistics keep their insights current while it shows them.
// Counted in once when turned on (refreshing the insights at once), out once when turned off or gone,
// whatever order the show and hide events come in. Held by the view; main thread only.
#pragma once

class ClickStats;

class InsightWatch
{
public:
    explicit InsightWatch(ClickStats &stats);
    ~InsightWatch();
    InsightWatch(const InsightWatch &) = delete;
    InsightWatch &operator=(const InsightWatch &) = delete;

    bool isOn() const { return m_on; }
    void setOn(bool on);

private:
    ClickStats &m_stats;
    bool m_on = false;
};
