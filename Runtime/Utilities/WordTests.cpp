#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Word.h"

TEST(Word, Format_CutsAt10239Characters)
{
    std::string longText(20000, 'x');
    std::string result = Format("%s", longText.c_str());
    EXPECT_EQ(10239u, result.size());
    EXPECT_EQ(10239u, FormatString("%s", longText.c_str()).size());
    EXPECT_EQ(std::string(10239, 'x'), result);

    std::string exact(10239, 'y');
    EXPECT_EQ(exact, Format("%s", exact.c_str()));
    EXPECT_EQ("7 items", Format("%d %s", 7, "items"));
}

TEST(Word, SimpleStringToFloat_Table)
{
    struct Case { const char* text; float value; int count; };
    const Case cases[] = {
        {"-12.5x", -12.5f, 5},
        {".", 0.0f, 1},
        {"+3", 3.0f, 2},
        {"", 0.0f, 0},
        {" 1", 0.0f, 0},       // no whitespace skipping
        {"2e5", 2.0f, 1},      // no exponent
        {"0.25", 0.25f, 4},
        {"-", 0.0f, 1},
    };
    for (const Case& c : cases)
    {
        int count = -1;
        EXPECT_FLOAT_EQ(c.value, SimpleStringToFloat(c.text, &count)) << c.text;
        EXPECT_EQ(c.count, count) << c.text;
    }
    EXPECT_FLOAT_EQ(1.5f, SimpleStringToFloat("1.5"));
}

TEST(Word, GetNumericVersion_Table)
{
    struct Case { const char* text; uint32_t packed; };
    const Case cases[] = {
        {"5.3.2p4", 0x0532A004},
        {"4.6", 0x04608000},
        {"5", 0x05008000},
        {"", 0},
        {"5.", 0x05008000},
        {"5.3.", 0x05308000},
        {"12.1.0f3", 0x12108003},
        {"5.0.0a12", 0x05004012},
        {"5.0.0b123", 0x05006123},
        {"5.0.0d1", 0x05002001},
        {"5.0.0R9", 0x05008009},
        {"5.0.0x1", 0x05000001},   // unknown type letter: code 0
        {"5.0.1p1234", 0x0501A123}, // at most three build digits
        {"5.0.1p", 0x0501A000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.packed, GetNumericVersion(c.text)) << c.text;
}

TEST(Word, HexText_RoundTripsAndAcceptsEitherCase)
{
    const unsigned char bytes[] = {0x00, 0x7F, 0x80, 0xAB, 0xFF};
    EXPECT_EQ("007f80abff", BytesToHexString(bytes, sizeof(bytes)));

    char buffer[6] = {'#', '#', '#', '#', '#', '#'};
    BytesToHexString(bytes + 3, 2, buffer);
    EXPECT_EQ(std::string("abff##"), std::string(buffer, 6));

    unsigned char out[5];
    HexStringToBytes("007F80abFf", 5, out);
    EXPECT_EQ(0, memcmp(bytes, out, 5));
}

TEST(Word, Comparisons_Table)
{
    EXPECT_TRUE(BeginsWith("Assets/a", "Assets"));
    EXPECT_FALSE(BeginsWith("assets/a", "Assets"));
    EXPECT_FALSE(BeginsWith("As", "Assets"));

    EXPECT_TRUE(EndsWith("file.png", 8, ".png", 4));
    EXPECT_FALSE(EndsWith("file.PNG", 8, ".png", 4));
    EXPECT_FALSE(EndsWith("png", 3, ".png", 4));
    EXPECT_TRUE(EndsWithCaseInsensitive("file.PNG", 8, ".png", 4));
    EXPECT_FALSE(EndsWithCaseInsensitive("png", 3, ".png", 4));

    EXPECT_EQ(0, StrCmp("abc", "abc"));
    EXPECT_EQ('c' - 'd', StrCmp("abc", "abd"));
    EXPECT_EQ(0xE9 - 'e', StrCmp("\xE9", "e"));  // bytes compared as unsigned
    EXPECT_LT(StrCmp("ab", "abc"), 0);

    EXPECT_EQ(0, StrICmp("HeLLo", "hello"));
    EXPECT_NE(0, StrICmp("\xC3\x89", "\xC3\xA9"));  // accented capitals are not folded
    EXPECT_NE(0, StrICmp("[", "{"));

    EXPECT_EQ("abc-\xC3\x89z", ToLower("ABC-\xC3\x89Z"));
}

TEST(Word, Trim_Table)
{
    struct Case { const char* text; const char* set; const char* result; };
    const Case cases[] = {
        {"  a b  ", " ", "a b"},
        {"\t\n x\n", " \t\n", "x"},
        {"xxxx", "x", ""},
        {"", " ", ""},
        {" a ", "", " a "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, Trim(c.text, c.set)) << "'" << c.text << "'";
}

TEST(Word, Split_Table)
{
    struct Case { const char* text; int maxParts; std::vector<std::string> parts; };
    const Case cases[] = {
        {",a,,b,", 0, {"a", "b"}},
        {"a,b,c", 2, {"a", "b,c"}},
        {"a,b,c", 1, {"a,b,c"}},
        {"a,b,c", -1, {"a", "b", "c"}},
        {"a,b,c", 3, {"a", "b", "c"}},
        {"a,,", 2, {"a", ","}},
        {"", 0, {}},
        {",,,", 0, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> parts;
        Split(c.text, ',', parts, c.maxParts);
        EXPECT_EQ(c.parts, parts) << c.text << " max " << c.maxParts;
    }

    std::vector<std::string> existing = {"kept"};
    Split("x,y", ',', existing, 2);
    EXPECT_EQ((std::vector<std::string>{"kept", "x", "y"}), existing);
}

TEST(Word, Concatenation)
{
    EXPECT_EQ("x", ConcatWithSeparator("", ", ", "x"));
    EXPECT_EQ("x", ConcatWithSeparator("x", ", ", ""));
    EXPECT_EQ("a, b", ConcatWithSeparator("a", ", ", "b"));
    EXPECT_EQ("ab", Append("a", "b"));
    EXPECT_EQ("ab", Append(std::string("a"), "b"));
}

TEST(Word, IntTextConversions)
{
    EXPECT_EQ("-2147483648", IntToString(-2147483647 - 1));
    EXPECT_EQ(42, StringToInt("42abc"));
    EXPECT_EQ(0, StringToInt(nullptr));
    EXPECT_EQ(-12, StringToInt("  -12px"));
    EXPECT_EQ(0, StringToInt("abc"));
    // Past the int range the value saturates, as a digit string of a text tag may ask.
    EXPECT_EQ(2147483647, StringToInt("99999999999999999999999"));
    EXPECT_EQ(-2147483647 - 1, StringToInt("-2147483649"));
}

TEST(Word, FreeTempMemory_ReleasesAtScopeEnd)
{
    BaseAllocator* temp = GetMemoryManager().GetAllocator(kMemTempAlloc);
    void* block = ZUVEV_MALLOC(kMemTempAlloc, 64);
    {
        FreeTempMemory none(nullptr);
        FreeTempMemory guard(block);
        EXPECT_TRUE(temp->Contains(block));
    }
    // Nothing else is live on this thread's scratch stack, so a released block
    // is no longer the allocator's.
    EXPECT_FALSE(temp->Contains(block));
}
