// ProfileCatalog.cpp: grouping the catalogue by its records' family field.
#include "feedback/ProfileCatalog.h"

#include <algorithm>

namespace {

// Gives each family the tagline stored in its Family entry; a value outside the switch's cases
// gets an empty string.
QString tagline(SoundProfile::Family family)
{
    using F = SoundProfile::Family;
    switch (family) {
    case F::Arena:
        return QStringLiteral("Fast, bright and tight.");
    case F::Desk:
        return QStringLiteral("Office plastic, old and new.");
    case F::Studio:
        return QStringLiteral("Quiet enough to leave on while you record.");
    case F::Toybox:
        return QStringLiteral("Not strictly serious.");
    case F::Tingle:
        return QStringLiteral("Close, crisp and satisfying. Best in headphones.");
    case F::Fidget:
        return QStringLiteral("Little things you can\u2019t stop clicking.");
    case F::Analog:
        return QStringLiteral("Switches, shutters and keys from the gadget drawer.");
    case F::Spooky:
        return QStringLiteral("Halloween, minus the jump scares.");
    }
    return {};
}

// Walks the families in allFamilies() order and collects the ids of every profile whose family
// matches, in catalogue order. A family without profiles gets no entry, so the list can be shorter
// than the family list.
std::vector<ProfileCatalog::Family> makeFamilies()
{
    std::vector<ProfileCatalog::Family> out;
    for (const SoundProfile::Family family : SoundProfile::allFamilies()) {
        std::vector<SoundProfile::ID> ids;
        for (const SoundProfile &p : SoundProfile::all())
            if (p.family == family)
                ids.push_back(p.id);
        if (ids.empty())
            continue;
        out.push_back({SoundProfile::familyText(family), SoundProfile::familyTitle(family), tagline(family),
                       std::move(ids)});
    }
    return out;
}

} // namespace

const std::vector<ProfileCatalog::Family> &ProfileCatalog::families()
{
    // Built on the first call only; later calls return the same vector, so pointers handed out by
    // familyOf stay valid for the life of the process.
    static const std::vector<Family> list = makeFamilies();
    return list;
}

const ProfileCatalog::Family *ProfileCatalog::familyOf(SoundProfile::ID id)
{
    // Linear search over every family's list; if an id appears in two families, the earlier family
    // wins.
    for (const Family &f : families())
        if (std::find(f.profiles.begin(), f.profiles.end(), id) != f.profiles.end())
            return &f;
    return nullptr;
}

const SoundProfile::RGB &ProfileCatalog::customSwatch()
{
    // Channels are fractions in 0...1, so 47 and 107 are divided by 255 (about 0.184 and 0.42) and
    // blue is full.
    static const SoundProfile::RGB swatch {47.0 / 255, 107.0 / 255, 1};
    return swatch;
}
