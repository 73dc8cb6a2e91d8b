// HexColor.cpp: parsing and formatting of colour texts.
#include "model/HexColor.h"

#include <cmath>

namespace HexColor {

namespace {

// White space but not line breaks: tabs and the Unicode space separators.
bool isBlank(QChar c)
{
    // Separator_Space covers ordinary and no-break spaces; line breaks are other categories, so
    // they stay and make the length check fail.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII digits only; any other character, full-width digits included, gives -1.
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<std::uint32_t> parse(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    // Only one "#" is dropped: " #2f6bff" with a trailing tab gives 0x2F6BFF, while "##2F6BFF"
    // keeps seven characters and fails below.
    if (text.startsWith(QLatin1Char('#')))
        text = text.mid(1);
    if (text.size() != 6)
        return std::nullopt;
    std::uint32_t value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

std::optional<QString> hex(const Rgb &colour)
{
    int bytes[3] = {};
    const double components[3] = {colour.red, colour.green, colour.blue};
    for (int i = 0; i < 3; ++i) {
        const double c = components[i];
        if (std::isnan(c))
            return std::nullopt;
        // For example 0.5 × 255 = 127.5 rounds to 128, 1.7 is capped to 255, and negative values
        // give 0.
        bytes[i] = c <= 0 ? 0 : int(std::round(std::min(c, 1.0) * 255.0));
    }
    return format(std::uint32_t(bytes[0] << 16 | bytes[1] << 8 | bytes[2]));
}

QString format(std::uint32_t rgb)
{
    // Masks to 24 bits and pads to six digits: 0xAB gives "#0000AB".
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

Rgb toRgb(std::uint32_t rgb)
{
    return Rgb {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
}

} // namespace HexColor
