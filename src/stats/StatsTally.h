// StatsTally.h: a count per key (application id or sound id), ordered by key. Implicitly shared, so a
// copy of a whole record for saving costs a pointer per map.
#pragma once

#include <QMap>
#include <QString>

using StatsTally = QMap<QString, qint64>;

namespace StatsTallies {

// The most entries a tally keeps.
constexpr qsizetype kCapacity = 20;

// Adds `amount` for `key`. A full tally makes room by evicting its smallest count (of equal ones, the key
// that sorts last), and the newcomer inherits that count plus `amount`, so the total never shrinks.
void add(StatsTally &tally, const QString &key, qint64 amount);

} // namespace StatsTallies
