#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/Utilities/UTF8.h"
#include "Runtime/Utilities/Word.h"

using namespace TextRenderingPrivate;

namespace
{
    // "start+length flags", then what an opening record's flags carry: "#rrggbbaa", "s<size>",
    // "m<material>", "q(x,y,w,h)".
    std::string Describe(const std::vector<TextFormatChange>& changes)
    {
        std::string text;
        for (const TextFormatChange& c : changes)
        {
            if (!text.empty())
                text += " ";
            text += Format("%d+%d %x", c.startPosition, c.length, c.flags);
            // A closing tag carries nothing; a quad's end record is a copy of the quad.
            if ((c.flags & kFormatClose) && !(c.flags & kFormatQuad))
                continue;
            if (c.flags & kFormatColor)
                text += Format(" #%02x%02x%02x%02x", c.color.r, c.color.g, c.color.b, c.color.a);
            if (c.flags & kFormatSize)
                text += Format(" s%d", c.size);
            if (c.flags & kFormatMaterial)
                text += Format(" m%d", c.material);
            if (c.flags & kFormatQuad)
                text += Format(" q(%g,%g,%g,%g)", c.x, c.y, c.width, c.height);
        }
        return text;
    }

    std::string Scan(const char* markup)
    {
        std::vector<TextFormatChange> changes;
        GetFormatString(UTF16String(markup), changes);
        return Describe(changes);
    }
}

TEST(TextFormatting, GetFormatString_GivesTheChangesOfEachMarkup)
{
    const struct { const char* markup; const char* changes; } cases[] = {
        {"<b>bold</b> plain", "0+3 1 7+4 8001"},
        {"<B>x</B>", "0+3 1 4+4 8001"},
        {"<b><i>x</i></b>", "0+3 1 3+3 2 7+4 8002 11+4 8001"},
        {"<b><i>x</b></i>", ""},
        {"<color=#F00>a</color>", "0+12 4 #ff0000ff 13+8 8004"},
        {"<color=#ff0000>a</color>", "0+15 4 #ff0000ff 16+8 8004"},
        {"<color=RED>a</color>", "0+11 4 #ff0000ff 12+8 8004"},
        {"<color='red'>a</color>", "0+13 4 #ff0000ff 14+8 8004"},
        {"<color=\"red\">a</color>", "0+13 4 #ff0000ff 14+8 8004"},
        {"<color=#ff000080>a</color>", "0+17 4 #ff000080 18+8 8004"},
        {"<color=#f008>a</color>", "0+13 4 #ff000088 14+8 8004"},
        {"<color=#12345>a</color>", "0+14 4 #ffffffff 15+8 8004"},
        {"<color=''>a</color>", "0+10 4 #ffffffff 11+8 8004"},
        {"<color=red >a</color>", "0+12 4 #ffffffff 13+8 8004"},
        {"<color>a</color>", "0+7 4 #ffffffff 8+8 8004"},
        {"<size>a</size>", "0+6 8 s0 7+7 8008"},
        {"<size=20 >a</size>", "0+10 8 s20 11+7 8008"},
        {"<size=99999999999>a</size>", "0+18 8 s2147483647 19+7 8008"},
        {"<size=-99999999999>a</size>", "0+19 8 s-2147483648 20+7 8008"},
        {"<material=3>a</material>", "0+12 10 m3 13+11 8010"},
        {"<b >x</b >", ""},
        {"<bold>x</bold>", ""},
        {"<b=1>x</b>", "0+3 1 6+4 8001"},
        {"<quad material=1 size=20 x=0.5 y=0 width=0.5 height=0.5 />",
         "0+58 38 s20 m1 q(0.5,0,0.5,0.5) 0+0 8038 s20 m1 q(0.5,0,0.5,0.5)"},
        {"a<quad>b", "1+6 20 q(0,0,1,1) 1+0 8020 q(0,0,1,1)"},
        {"<quad color=red wx=5>", "0+21 24 #ff0000ff q(5,0,1,1) 0+0 8024 #ff0000ff q(5,0,1,1)"},
        {"<quad></quad>", ""},
        {"<b>a</b><x=0>", ""},
        {"<i>a<width=2></i>", ""},
        {"<color=red", ""},
        {"<b>a", ""},
        {"a</b>", ""},
        {"<", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.changes, Scan(c.markup)) << c.markup;
}

TEST(TextFormatting, Scanning_AppendsToTheList_AndCharactersOutsideAsciiMatchNoTag)
{
    std::vector<TextFormatChange> changes(1);
    GetFormatString(UTF16String("<i>x</i>"), changes);
    EXPECT_EQ(3u, changes.size()) << "the earlier change stays";
    GetFormatString(UTF16String("<b>x</i>"), changes);
    EXPECT_EQ(3u, changes.size()) << "an invalid markup takes only its own changes back";

    // A capital I with dot above folds to no ASCII letter.
    const uint16_t units[] = {'<', 0x130, '>', 'x', '<', '/', 0x130, '>'};
    std::vector<TextFormatChange> none;
    GetFormatString(units, 8, none);
    EXPECT_TRUE(none.empty());
    const uint16_t colored[] = {'<', 'c', 'o', 'l', 'o', 'r', '=', 0xFF32, 'e', 'd', '>', 'x', '<', '/', 'c', 'o', 'l', 'o', 'r', '>'};
    std::vector<TextFormatChange> white;
    GetFormatString(colored, 20, white);
    EXPECT_EQ("0+11 4 #ffffffff 12+8 8004", Describe(white));
}

TEST(TextFormatting, FormatStack_NestedChangesInherit_AndClosingRestores)
{
    FormatStack stack(ColorRGBA32(1, 2, 3, 4), 16, 0);
    std::vector<TextFormatChange> changes;
    GetFormatString(UTF16String("<b><color=#00ff00><size=30><i><material=2>x</material></i></size></color></b>"), changes);
    ASSERT_EQ(10u, changes.size());
    for (int i = 0; i < 5; ++i)
        stack.PushFormat(changes[(size_t)i]);
    TextFormat top = stack.Top();
    EXPECT_EQ(3, top.style);
    EXPECT_TRUE(top.color == ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(30, top.size);
    EXPECT_EQ(2, top.material);
    stack.PushFormat(changes[5]);
    stack.PushFormat(changes[6]);
    top = stack.Top();
    EXPECT_EQ(1, top.style) << "closing the italic restores bold alone";
    EXPECT_EQ(30, top.size);
    EXPECT_EQ(0, top.material);
    for (int i = 7; i < 10; ++i)
        stack.PushFormat(changes[(size_t)i]);
    EXPECT_EQ(1u, stack.Depth());
    EXPECT_EQ(0, stack.Top().style);
    EXPECT_TRUE(stack.Top().color == ColorRGBA32(1, 2, 3, 4));
    EXPECT_EQ(16, stack.Top().size);
    stack.PushFormat(changes[9]);
    EXPECT_EQ(1u, stack.Depth()) << "the base format never goes";
}
