// SoundText.h: writes sound records the way sound designers note them ("BP 3800 q1.1 d0.018", "tri 2300
// d0.012 g0.6 ×0.6", "ping 4700 d0.04 g1 ×0.35"), so tests can hold the data against those notes. Levels of
// 1 and start delays of 0 are left out, except in ticks, where every level is written.
#pragma once

#include "model/SoundProfile.h"

#include <QString>

namespace SoundText {

QString number(double value);
QString snap(const SoundProfile &p);
QString body(const SoundProfile &p);
QString air(const SoundProfile &p);
QString pings(const SoundProfile &p);      // the ping, then the partials
QString rattleHits(const SoundProfile &p); // the rattle, then the hits
QString release(const SoundProfile &p);
QString tick(const SoundProfile::Tick &t);
// The whole parameter row: snap | body | air | pings | rattle and hits | gain | release.
QString row(const SoundProfile &p);

} // namespace SoundText
