// StatsTally.cpp: the capped tally.
#include "stats/StatsTally.h"

#include "stats/SaturatingSum.h"

namespace StatsTallies {

void add(StatsTally &tally, const QString &key, qint64 amount)
{
    if (const auto found = tally.find(key); found != tally.end()) {
        StatsSum::addTo(*found, amount);
        return;
    }
    if (tally.size() < kCapacity) {
        tally.insert(key, amount);
        return;
    }
    // Keys ascend, so among equal smallest counts the last one met is the one sorting last.
    auto evict = tally.cbegin();
    for (auto it = tally.cbegin(); it != tally.cend(); ++it) {
        if (*it <= *evict)
            evict = it;
    }
    const qint64 inherited = *evict;
    tally.erase(evict);
    tally.insert(key, StatsSum::add(inherited, amount));
}

} // namespace StatsTallies
