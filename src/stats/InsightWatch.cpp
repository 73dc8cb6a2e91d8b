// InsightWatch.cpp: the watcher count kept in step with one view.
#include "stats/InsightWatch.h"

#include "stats/ClickStats.h"

InsightWatch::InsightWatch(ClickStats &stats)
    : m_stats(stats)
{
}

InsightWatch::~InsightWatch()
{
    setOn(false);
}

void InsightWatch::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    if (on) {
        m_stats.addInsightWatcher();
        m_stats.refreshInsights();
    } else {
        m_stats.removeInsightWatcher();
    }
}
