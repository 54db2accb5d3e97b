#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Utilities/UTF8.h"

namespace
{
    struct UTF8Result
    {
        ConversionResult result;
        std::vector<uint16_t> units;
        size_t consumed;
    };

    UTF8Result FromUTF8(std::vector<uint8_t> bytes, ConversionFlags flags, size_t targetSize = 16)
    {
        std::vector<uint16_t> target(targetSize);
        const uint8_t* source = bytes.data();
        uint16_t* cursor = target.data();
        ConversionResult result = ConvertUTF8toUTF16(&source, bytes.data() + bytes.size(), &cursor,
                                                     target.data() + target.size(), flags);
        target.resize((size_t)(cursor - target.data()));
        return UTF8Result{result, target, (size_t)(source - bytes.data())};
    }

    struct UTF16Result
    {
        ConversionResult result;
        std::vector<uint8_t> bytes;
        size_t consumed;
    };

    UTF16Result FromUTF16(std::vector<uint16_t> units, ConversionFlags flags, size_t targetSize = 16)
    {
        std::vector<uint8_t> target(targetSize);
        const uint16_t* source = units.data();
        uint8_t* cursor = target.data();
        ConversionResult result = ConvertUTF16toUTF8(&source, units.data() + units.size(), &cursor,
                                                     target.data() + target.size(), flags);
        target.resize((size_t)(cursor - target.data()));
        return UTF16Result{result, target, (size_t)(source - units.data())};
    }
}

TEST(UTF8, UTF8toUTF16_Table)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        ConversionResult result;
        std::vector<uint16_t> units;
        size_t consumed;
    };
    const Case cases[] = {
        {{'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, conversionOK, {'a', 0xE9, 0x20AC}, 6},
        {{0xF0, 0x9F, 0x98, 0x80}, conversionOK, {0xFFFD}, 4},           // U+1F600: no surrogate pair
        {{'a', 0xE2, 0x82}, sourceExhausted, {'a'}, 1},                   // truncated sequence
        {{'a', 0x80, 'b'}, sourceIllegal, {'a'}, 1},                      // lone continuation byte
        {{0xC0, 0x80}, sourceIllegal, {}, 0},                             // overlong
        {{0xE0, 0x80, 0x80}, sourceIllegal, {}, 0},                       // overlong three-byte
        {{0xED, 0xA0, 0x80}, sourceIllegal, {}, 0},                       // encoded surrogate
        {{0xF4, 0x90, 0x80, 0x80}, sourceIllegal, {}, 0},                 // above U+10FFFF
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, sourceIllegal, {}, 0},           // five-byte sequence
        {{0xFC, 0x84}, sourceExhausted, {}, 0},                           // six-byte lead, cut
        {{0xC3, 0x28}, sourceIllegal, {}, 0},                             // bad trailing byte
        {{0xF4, 0x8F, 0xBF, 0xBF}, conversionOK, {0xFFFD}, 4},            // U+10FFFF
        {{0xEF, 0xBF, 0xBF}, conversionOK, {0xFFFF}, 3},
    };
    for (const Case& c : cases)
    {
        for (ConversionFlags flags : {strictConversion, lenientConversion})
        {
            UTF8Result r = FromUTF8(c.bytes, flags);
            EXPECT_EQ(c.result, r.result) << "case starting 0x" << std::hex << (int)c.bytes[0];
            EXPECT_EQ(c.units, r.units) << "case starting 0x" << std::hex << (int)c.bytes[0];
            EXPECT_EQ(c.consumed, r.consumed) << "case starting 0x" << std::hex << (int)c.bytes[0];
        }
    }
}

TEST(UTF8, UTF8toUTF16_StopsAtTargetEnd)
{
    UTF8Result r = FromUTF8({'a', 'b', 0xC3, 0xA9, 'c'}, lenientConversion, 2);
    EXPECT_EQ(targetExhausted, r.result);
    EXPECT_EQ((std::vector<uint16_t>{'a', 'b'}), r.units);
    EXPECT_EQ(2u, r.consumed);

    r = FromUTF8({'a'}, lenientConversion, 0);
    EXPECT_EQ(targetExhausted, r.result);
    EXPECT_EQ(0u, r.consumed);
}

TEST(UTF8, UTF16toUTF8_Table)
{
    struct Case
    {
        std::vector<uint16_t> units;
        ConversionFlags flags;
        ConversionResult result;
        std::vector<uint8_t> bytes;
        size_t consumed;
    };
    const Case cases[] = {
        {{'a', 0xE9, 0x20AC}, strictConversion, conversionOK, {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, 3},
        {{0xD83D, 0xDE00}, strictConversion, conversionOK, {0xF0, 0x9F, 0x98, 0x80}, 2},    // U+1F600
        {{0xD83D, 'x'}, strictConversion, sourceIllegal, {}, 0},                          // high, then not low
        {{0xD83D, 'x'}, lenientConversion, conversionOK, {0xED, 0xA0, 0xBD, 'x'}, 2},
        {{'a', 0xDE00}, strictConversion, sourceIllegal, {'a'}, 1},                       // lone low
        {{'a', 0xDE00}, lenientConversion, conversionOK, {'a', 0xED, 0xB8, 0x80}, 2},
        {{'a', 0xD83D}, strictConversion, conversionOK, {'a', 0xED, 0xA0, 0xBD}, 2},      // high as last unit
        {{0x7F, 0x80, 0x7FF, 0x800}, strictConversion, conversionOK, {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80}, 4},
    };
    for (const Case& c : cases)
    {
        UTF16Result r = FromUTF16(c.units, c.flags);
        EXPECT_EQ(c.result, r.result) << "case starting 0x" << std::hex << c.units[0];
        EXPECT_EQ(c.bytes, r.bytes) << "case starting 0x" << std::hex << c.units[0];
        EXPECT_EQ(c.consumed, r.consumed) << "case starting 0x" << std::hex << c.units[0];
    }
}

TEST(UTF8, UTF16toUTF8_StopsBeforeSequenceThatDoesNotFit)
{
    UTF16Result r = FromUTF16({'a', 0x20AC}, strictConversion, 3);
    EXPECT_EQ(targetExhausted, r.result);
    EXPECT_EQ((std::vector<uint8_t>{'a'}), r.bytes);
    EXPECT_EQ(1u, r.consumed);
}

TEST(UTF8, IsValidUTF8_RefusesOverlongSurrogateTooLargeAndCutSequences)
{
    for (const char* valid : {"", "plain", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf"})
        EXPECT_TRUE(IsValidUTF8(valid, strlen(valid))) << valid;
    for (const char* invalid : {"\xff", "a\xc3", "\xc3(", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                "\xe2\x82", "\x80", "\xf8\x88\x80\x80\x80"})
        EXPECT_FALSE(IsValidUTF8(invalid, strlen(invalid))) << invalid;
    EXPECT_TRUE(IsValidUTF8("a\0b", 3));
}

TEST(UTF8, BufferForms_FailWithZeroLengthOnBadInput)
{
    uint16_t units[8];
    int length = -1;
    EXPECT_TRUE(ConvertUTF8toUTF16("h\xC3\xA9", 3, units, length));
    EXPECT_EQ(2, length);
    EXPECT_FALSE(ConvertUTF8toUTF16("h\xC3", 2, units, length));
    EXPECT_EQ(0, length);
    EXPECT_FALSE(ConvertUTF8toUTF16("h\xFF", 2, units, length));
    EXPECT_EQ(0, length);

    char bytes[16];
    const uint16_t text[] = {'h', 0xD83D, 0xDE00};
    EXPECT_TRUE(ConvertUTF16toUTF8(text, 3, bytes, length));
    EXPECT_EQ("h\xF0\x9F\x98\x80", std::string(bytes, (size_t)length));
}

TEST(UTF8, UTF16String_OwnsCopiesAndBorrows)
{
    UTF16String empty("");
    EXPECT_EQ(nullptr, empty.text);
    EXPECT_EQ(0, empty.length);
    EXPECT_FALSE(empty.owns);

    UTF16String text("a\xC3\xA9");
    ASSERT_EQ(2, text.length);
    EXPECT_TRUE(text.owns);
    EXPECT_EQ(0xE9, text.text[1]);

    UTF16String illegal("a\xFF");
    EXPECT_EQ(0, illegal.length);

    const uint16_t managedChars[] = {'x', 'y', 'z'};
    UTF16String borrowed;
    borrowed.BorrowString(managedChars, 3);
    EXPECT_FALSE(borrowed.owns);
    EXPECT_EQ(managedChars, borrowed.text);
    EXPECT_EQ(3, borrowed.length);

    UTF16String copy(borrowed);
    EXPECT_TRUE(copy.owns);
    EXPECT_NE(managedChars, copy.text);
    EXPECT_EQ(3, copy.length);
    EXPECT_EQ('z', copy.text[2]);

    copy = text;
    EXPECT_EQ(2, copy.length);
    EXPECT_EQ(0xE9, copy.text[1]);
    copy = copy;
    EXPECT_EQ(2, copy.length);

    borrowed.BorrowString(nullptr, 3);
    EXPECT_EQ(0, borrowed.length);
}
