// ProfileCatalog.h: the catalogue grouped into the eight families that every sound picker and menu shows,
// and the swatch that stands for the user's custom sound. Built once on first use; main thread.
#pragma once

#include "model/SoundProfile.h"

#include <QString>

#include <vector>

namespace ProfileCatalog {

struct Family {
    QString id; // the family's stored form ("arena")
    QString title;
    QString tagline;
    std::vector<SoundProfile::ID> profiles; // in catalogue order

    friend bool operator==(const Family &, const Family &) = default;
};

// One entry per family that has sounds, in the families' order.
const std::vector<Family> &families();
// The first family listing the id; none if no family does.
const Family *familyOf(SoundProfile::ID id);
// The custom sound's swatch, #2F6BFF (opaque).
const SoundProfile::RGB &customSwatch();

} // namespace ProfileCatalog
