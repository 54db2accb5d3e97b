#include "Runtime/Math/HtmlColor.h"

#include <gtest/gtest.h>

TEST(HtmlColor, TryParseHtmlColor_AcceptsHexFormsAndNames)
{
    struct Case { const char* text; ColorRGBA32 expected; };
    const Case cases[] = {
        {"#F00", ColorRGBA32(255, 0, 0, 255)},
        {"#a1c8", ColorRGBA32(0xAA, 0x11, 0xCC, 0x88)},
        {"#12aB3c", ColorRGBA32(0x12, 0xAB, 0x3C, 255)},
        {"#FF000080", ColorRGBA32(255, 0, 0, 128)},
        {"Teal", ColorRGBA32(0, 128, 128, 255)},
        {"darkblue", ColorRGBA32(0, 0, 160, 255)},
        {"LIGHTBLUE", ColorRGBA32(173, 216, 230, 255)},
        {"magenta", ColorRGBA32(255, 0, 255, 255)},
    };
    for (const Case& c : cases)
    {
        ColorRGBA32 color;
        EXPECT_TRUE(TryParseHtmlColor(c.text, color)) << c.text;
        EXPECT_EQ(c.expected, color) << c.text;
    }
}

TEST(HtmlColor, TryParseHtmlColor_RejectsBadTextAndLeavesOpaqueWhite)
{
    const char* const failures[] = {
        "#12345", "#GGGGGG", "#FF00000000", "#", "#12", "#1234567", "redd", "re", "", "#FF 000",
        "averyveryverylongcolourname",
    };
    for (const char* text : failures)
    {
        ColorRGBA32 color(1, 2, 3, 4);
        EXPECT_FALSE(TryParseHtmlColor(text, color)) << text;
        EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), color) << text;
    }
    ColorRGBA32 color;
    EXPECT_FALSE(TryParseHtmlColor(nullptr, color));
}
