// TileCaption.h: the line under a stat tile's value: its text and, for a caption that says something good or
// bad, the colour that says it (drawn semibold); without a colour it is a quiet secondary line.
#pragma once

#include "theme/DynamicColor.h"

#include <QString>

#include <optional>

struct TileCaption
{
    QString text;
    std::optional<DynamicColor> tint;

    friend bool operator==(const TileCaption &, const TileCaption &) = default;
};
