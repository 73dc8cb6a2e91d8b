// HexColor.h: colours stored as text: a number sign and six upper-case hexadecimal digits ("#2F6BFF"),
// read with or without the number sign.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace HexColor {

// An sRGB colour with components in 0...1.
struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// 0xRRGGBB, or none. Leading and trailing spaces and tabs are ignored, then one leading "#";
// exactly six hexadecimal digits must remain.
std::optional<std::uint32_t> parse(QStringView text);
// "#RRGGBB" of a colour: components at or below 0 give 00, others are capped at 1, scaled by 255 and
// rounded half away from zero. None when a component is not a number.
std::optional<QString> hex(const Rgb &colour);
// "#%06X" of 0xRRGGBB.
QString format(std::uint32_t rgb);
// The colour of 0xRRGGBB, alpha 1.
Rgb toRgb(std::uint32_t rgb);

} // namespace HexColor
