// SoundProfile.cpp: the ids' and families' stored texts, the swatch colour and the record lookup.
// The records themselves are in SoundProfileCatalogue.cpp.
#include "model/SoundProfile.h"

#include "base/CaseNames.h"

namespace {

using ID = SoundProfile::ID;
using Family = SoundProfile::Family;

// Maps each profile id to the text it is stored under, and each family to its stored form, and
// turns those tables into the ordered lists behind `allIDs()` and `allFamilies()`. `casesOf`
// copies the cases in table order, so both lists follow the tables' row order. `swatchRGB` reads
// the swatch's digits with `hexNumber`. `profile` finds a record in `all()` by its id.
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

constexpr std::array<CaseName<Family>, SoundProfile::kFamilyCount> kFamilyNames {{
    {Family::Arena, "arena"},
    {Family::Desk, "desk"},
    {Family::Studio, "studio"},
    {Family::Toybox, "toybox"},
    {Family::Tingle, "tingle"},
    {Family::Fidget, "fidget"},
    {Family::Analog, "analog"},
    {Family::Spooky, "spooky"},
}};

// Builds an array holding the first member of each row, in the table's order; it runs once per
// static list below.
template <class E, std::size_t N>
std::array<E, N> casesOf(const std::array<CaseName<E>, N> &table)
{
    std::array<E, N> out {};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = table[i].first;
    return out;
}

// The digits after the first character as one unsigned 32-bit hexadecimal number; none when a character
// is not a hexadecimal digit, there are no digits, or the number does not fit.
std::optional<std::uint32_t> hexNumber(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        // Only ASCII 0–9 count, because `isDigit` alone would also accept digits from other
        // scripts.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
            : (c >= u'a' && c <= u'f')                     ? c.unicode() - 'a' + 10
            : (c >= u'A' && c <= u'F')                     ? c.unicode() - 'A' + 10
                                                           : -1;
        if (digit < 0)
            return std::nullopt;
        // The sum is kept in 64 bits and checked after every digit, so nine digits such as
        // "FFFFFFFFF" are rejected at the ninth before anything can wrap.
        value = value * 16 + std::uint64_t(digit);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return std::uint32_t(value);
}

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
    // Built on the first call and shared by every later call.
    static const std::array<ID, kCount> ids = casesOf(kIdNames);
    return ids;
}

QString SoundProfile::familyText(Family family)
{
    return caseName(kFamilyNames, family);
}

std::optional<SoundProfile::Family> SoundProfile::familyFromText(QStringView text)
{
    return caseFromName(kFamilyNames, text);
}

QString SoundProfile::familyTitle(Family family)
{
    QString title = familyText(family);
    // An empty text stays empty rather than indexing a character that is not there.
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    return title;
}

const std::array<SoundProfile::Family, SoundProfile::kFamilyCount> &SoundProfile::allFamilies()
{
    static const std::array<Family, kFamilyCount> families = casesOf(kFamilyNames);
    return families;
}

SoundProfile::RGB SoundProfile::swatchRGB() const
{
    // The first character is skipped without being checked. "#2F6BFF" gives 0x2F6BFF, so red is
    // 47/255, about 0.18. A short text such as "#FFF" gives 0x000FFF: red 0, green 15/255 and blue
    // 1. Bits above the lowest 24 are dropped.
    const auto v = hexNumber(QStringView(swatch).mid(1));
    if (!v)
        return {};
    return {double((*v >> 16) & 255) / 255, double((*v >> 8) & 255) / 255, double(*v & 255) / 255};
}

const SoundProfile &SoundProfile::profile(ID id)
{
    const std::vector<SoundProfile> &records = all();
    // Looking up the record at the position of the id's case is constant time whenever the
    // catalogue keeps that order. The loop below is the fallback.
    const auto index = std::size_t(id);
    if (index < records.size() && records[index].id == id)
        return records[index];
    for (const SoundProfile &p : records)
        if (p.id == id)
            return p;
    // Reached only when no record carries the id, and it answers with the catalogue's first
    // record.
    return records.front();
}

const SoundProfile::Tick &SoundProfile::Tick::standard()
{
    // Built once and shared as the tick of sounds that have none of their own.
    static const Tick tick {.filter = Filter::Highpass, .freq = 2800, .q = 1, .decay = 0.008, .level = 0.18};
    return tick;
}
