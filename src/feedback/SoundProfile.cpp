// SoundProfile.cpp: the ids' stored texts.
#include "feedback/SoundProfile.h"

#include "platform/CaseNames.h"

namespace {

using ID = SoundProfile::ID;

// allIDs() copies the ids from this table row by row, so the rows follow the enum's order, one row
// for each id.
constexpr std::array<CaseName<ID>, SoundProfile::kCount> kIdNames {{
    {ID::Crisp, "crisp"},
    {ID::Blitz, "blitz"},
    {ID::Carbon, "carbon"},
    {ID::Optic, "optic"},
    {ID::Retro, "retro"},
    {ID::Rollerball, "rollerball"},
    {ID::Ledger, "ledger"},
    {ID::Walnut, "walnut"},
    {ID::Soft, "soft"},
    {ID::Tap, "tap"},
    {ID::Felt, "felt"},
    {ID::Whisper, "whisper"},
    {ID::Thock, "thock"},
    {ID::Bubble, "bubble"},
    {ID::Pop, "pop"},
    {ID::Tink, "tink"},
    {ID::Zap, "zap"},
    {ID::Nibbo, "nibbo"},
    {ID::Pixel, "pixel"},
    {ID::Tok, "tok"},
    {ID::Pebble, "pebble"},
    {ID::Droplet, "droplet"},
    {ID::Marble, "marble"},
    {ID::Kalimba, "kalimba"},
    {ID::Ballpoint, "ballpoint"},
    {ID::Airpop, "airpop"},
    {ID::Graphite, "graphite"},
    {ID::Buckle, "buckle"},
    {ID::Shutter, "shutter"},
    {ID::Toggle, "toggle"},
    {ID::Cassette, "cassette"},
    {ID::Floppy, "floppy"},
    {ID::Typebar, "typebar"},
    {ID::Pumpkin, "pumpkin"},
    {ID::Cauldron, "cauldron"},
    {ID::Bones, "bones"},
    {ID::Ghost, "ghost"},
}};

} // namespace

QString SoundProfile::idText(ID id)
{
    return caseName(kIdNames, id);
}

std::optional<SoundProfile::ID> SoundProfile::idFromText(QStringView text)
{
    return caseFromName(kIdNames, text);
}

const std::array<SoundProfile::ID, SoundProfile::kCount> &SoundProfile::allIDs()
{
    // Built from the table's ids on the first call only; later calls return the same array, and
    // the language makes concurrent first calls wait for that single initialization.
    static const std::array<ID, kCount> ids = [] {
        std::array<ID, kCount> out {};
        // The bound is the table's size, which is kCount, so every slot of out gets an id.
        for (std::size_t i = 0; i < kIdNames.size(); ++i)
            out[i] = kIdNames[i].first;
        return out;
    }();
    return ids;
}
