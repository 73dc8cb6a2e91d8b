// Colour texts: what parses, what does not, and the formatting of colours back to text.
#include "model/HexColor.h"

#include <gtest/gtest.h>

TEST(HexColor, ParsesSixDigitsWithOptionalSignAndBlanks)
{
    struct Case {
        const char16_t *text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {u"#2F6BFF", 0x2F6BFF},
        {u"2f6bff", 0x2F6BFF},
        {u" 2f6bff", 0x2F6BFF},
        {u"\t#ff7a45\u00A0", 0xFF7A45}, // tab and no-break space are blanks
        {u"#2F6BF", std::nullopt}, // five digits
        {u"#2F6BFF00", std::nullopt}, // eight digits
        {u"#2G6BFF", std::nullopt},
        {u"+2F6BFF", std::nullopt},
        {u"-2F6BFF", std::nullopt},
        {u"##2F6BFF", std::nullopt},
        {u"\n2F6BFF", std::nullopt}, // line breaks are not blanks
        {u"", std::nullopt},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(HexColor::parse(text), c.value);
    }
}

TEST(HexColor, FormatsComponentsRoundingHalfAwayFromZero)
{
    EXPECT_EQ(HexColor::hex({47 / 255.0, 107 / 255.0, 1.0}), QStringLiteral("#2F6BFF"));
    EXPECT_EQ(HexColor::hex({-0.2, 1.7, 0.5}), QStringLiteral("#00FF80")); // 127.5 rounds up
    EXPECT_EQ(HexColor::hex({std::nan(""), 0, 0}), std::nullopt);
    EXPECT_EQ(HexColor::format(0x0A0B0C), QStringLiteral("#0A0B0C"));
}
