// NibboLids.h: the shape the lids give both open eyes, each state a pair of lid lines in design units.
#pragma once

enum class NibboLids {
    Open,
    Happy,
    Sleepy,
    Shut,
};

struct NibboLidLines
{
    double upper; // design y of the upper lid's lowest point
    double lower; // design y of the lower lid's baseline
};

constexpr NibboLidLines nibboLidLines(NibboLids lids)
{
    switch (lids) {
    case NibboLids::Open:
        return {434, 612.5};
    case NibboLids::Happy:
        return {434, 564.2};
    case NibboLids::Sleepy:
        return {473.9, 612.5};
    case NibboLids::Shut:
        return {522, 612.5};
    }
    return {434, 612.5};
}
