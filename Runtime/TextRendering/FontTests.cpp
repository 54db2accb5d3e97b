#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Testing/FontFixture.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/TextRendering/Testing/LegacyFontLayout.h"
#include "Runtime/Utilities/UTF8.h"

using TextRenderingPrivate::Font;

namespace
{
    using FontTest::LegacyFont;

    class FontAssetTest : public FontOnRecordingDeviceTest
    {
    protected:
        Font& Baked(const std::u16string& glyphs, int size = 16) { return Track(::FontTest::MakeBakedFont(glyphs, size)); }
        Font& Empty() { return Track(*CreateObjectFromCode<Font>()); }

        static std::vector<uint8_t> Write(Font& font)
        {
            ObjectFields<Font> fields{font};
            return WriteToBytes(fields);
        }
        static void SafeRead(Font& font, const std::vector<uint8_t>& bytes, const TypeTree& tree)
        {
            ObjectFields<Font> fields{font};
            EXPECT_EQ(bytes.size(), SafeReadFromBytes(bytes, tree, fields, 0, &GetGlobalAllowNameConversions()));
        }
        template<class T>
        static TypeTree TreeOf(T& value)
        {
            TypeTree tree;
            GenerateTypeTreeOf(value, tree);
            return tree;
        }
        Font& ReadLegacy(LegacyFont& legacy)
        {
            const std::vector<uint8_t> bytes = WriteToBytes(legacy);
            const TypeTree tree = TreeOf(legacy);
            Font& font = Empty();
            SafeRead(font, bytes, tree);
            return font;
        }

        static void ExpectSameRecords(const Font& a, const Font& b)
        {
            ASSERT_EQ(a.m_CharacterRects.size(), b.m_CharacterRects.size());
            for (size_t i = 0; i < a.m_CharacterRects.size(); ++i)
            {
                const Font::CharacterInfo &x = a.m_CharacterRects[i], &y = b.m_CharacterRects[i];
                EXPECT_EQ(x.index, y.index);
                EXPECT_TRUE(x.uv == y.uv && x.vert == y.vert) << i;
                EXPECT_EQ(x.advance, y.advance);
                EXPECT_EQ(x.flipped, y.flipped);
            }
        }
    };

    // A baked font with every stored field set apart from its default.
    void FillVersion4(Font& font, Texture2D& texture)
    {
        font.SetName("Stored");
        font.m_AsciiStartOffset = 3;
        font.m_Tracking = 1.5F;
        font.m_LineSpacing = 20.0F;
        font.m_CharacterSpacing = 2;
        font.m_CharacterPadding = 1;
        font.m_ConvertCase = 1;
        font.m_Texture = &texture;
        Font::CharacterInfo a;
        a.index = 62;
        a.uv = Rectf(0.25F, 0.5F, 0.125F, -0.25F);
        a.vert = Rectf(1, 2, 3, -4);
        a.advance = 9.5F;
        a.flipped = true;
        font.m_CharacterRects.push_back(a);
        a.index = 300;
        a.flipped = false;
        font.m_CharacterRects.push_back(a);
        font.m_KerningValues[Font::KerningPair(65, 86)] = -1.5F;
        font.m_KerningValues[Font::KerningPair(65, 66)] = 0.25F;
        font.m_PixelScale = 0.5F;
        font.m_FontData = {'a', 'b', 'c'};
        font.m_FontSize = 24;
        font.m_Ascent = 18.0F;
        font.m_DefaultStyle = 2;
        font.m_FontNames = {"First", "Second"};
        font.m_FallbackFonts.push_back(PPtr<Font>(&font));
        font.m_FontRenderingMode = 2;
    }

    void ExpectVersion4(const Font& source, const Font& read)
    {
        EXPECT_STREQ("Stored", read.GetName());
        EXPECT_EQ(3, read.m_AsciiStartOffset);
        EXPECT_EQ(1.5F, read.m_Tracking);
        EXPECT_EQ(20.0F, read.m_LineSpacing);
        EXPECT_EQ(2, read.m_CharacterSpacing);
        EXPECT_EQ(1, read.m_CharacterPadding);
        EXPECT_EQ(1, read.m_ConvertCase);
        EXPECT_EQ(source.m_Texture, read.m_Texture);
        EXPECT_TRUE(source.m_KerningValues == read.m_KerningValues);
        EXPECT_EQ(0.5F, read.m_PixelScale);
        EXPECT_EQ(source.m_FontData, read.m_FontData);
        EXPECT_EQ(24, read.m_FontSize);
        EXPECT_EQ(18.0F, read.m_Ascent);
        EXPECT_EQ(2u, read.m_DefaultStyle);
        EXPECT_EQ(source.m_FontNames, read.m_FontNames);
        EXPECT_EQ(source.m_FallbackFonts, read.m_FallbackFonts);
        EXPECT_EQ(2, read.m_FontRenderingMode);
    }
}

TEST_F(FontAssetTest, Version4_ReadsBackEqual_ThroughTheStreamedTheSwappedAndTheTypeTreeReaders)
{
    Font& source = Empty();
    Texture2D& texture = MakeTexture(8, 8, kTexFormatAlpha8);
    FillVersion4(source, texture);
    const std::vector<uint8_t> bytes = Write(source);

    Font& streamed = Empty();
    ObjectFields<Font> streamedFields{streamed};
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, streamedFields));
    ExpectVersion4(source, streamed);
    ExpectSameRecords(source, streamed);

    ObjectFields<Font> sourceFields{source};
    const std::vector<uint8_t> swappedBytes = WriteInByteOrder<true>(sourceFields);
    Font& swapped = Empty();
    ObjectFields<Font> swappedFields{swapped};
    EXPECT_EQ(bytes.size(), ReadFromBytes<true>(swappedBytes, swappedFields));
    ExpectVersion4(source, swapped);
    ExpectSameRecords(source, swapped);

    Font& safe = Empty();
    SafeRead(safe, bytes, TreeOf(sourceFields));
    ExpectVersion4(source, safe);
    ExpectSameRecords(source, safe);
}

TEST_F(FontAssetTest, DynamicFont_WritesNoCharacterRecords_AndDropsStoredOnes)
{
    Font& baked = Empty();
    Texture2D& texture = MakeTexture(8, 8, kTexFormatAlpha8);
    FillVersion4(baked, texture);
    baked.m_ConvertCase = TextRenderingPrivate::kDynamicFont;
    // Only the records differ between the two: the dynamic one stores none.
    Font& twin = Empty();
    FillVersion4(twin, texture);
    twin.m_ConvertCase = TextRenderingPrivate::kDynamicFont;
    twin.m_CharacterRects.clear();
    twin.m_FallbackFonts = baked.m_FallbackFonts;
    EXPECT_EQ(Write(twin), Write(baked));

    // Stored records of a dynamic font are read and dropped.
    LegacyFont dynamicWithRecords;
    dynamicWithRecords.version = 4;
    dynamicWithRecords.convertCase = TextRenderingPrivate::kDynamicFont;
    dynamicWithRecords.rects.resize(3);
    Font& read = ReadLegacy(dynamicWithRecords);
    EXPECT_TRUE(read.m_CharacterRects.empty());
    EXPECT_EQ(12, read.m_FontSize) << "the fields after the records are read in place";
}

TEST_F(FontAssetTest, FontSize_IsTruncated_AndWhatNoIntHoldsReadsAsZeroLogged)
{
    const struct { float stored; int expected; bool logged; } cases[] = {
        {15.9F, 15, false}, {-3.7F, -3, false}, {std::numeric_limits<float>::quiet_NaN(), 0, true}, {3.0e10F, 0, true}, {-3.0e10F, 0, true},
    };
    for (const auto& c : cases)
    {
        LegacyFont legacy;
        legacy.version = 4;
        legacy.fontSize = c.stored;
        LogCapture log;
        Font& font = ReadLegacy(legacy);
        EXPECT_EQ(c.expected, font.m_FontSize) << c.stored;
        EXPECT_EQ(c.logged, log.Contains("Font size is not a number in range; 0 is used.")) << c.stored;
    }
}

TEST_F(FontAssetTest, OlderVersions_AreUpgraded_LineSpacingGridAndAdvanceUnderItsOldName)
{
    LegacyFont v1;
    v1.version = 1;
    v1.rects.resize(1);
    v1.rects[0].index = 65;
    v1.rects[0].width = 7.5F;
    Font& one = ReadLegacy(v1);
    EXPECT_EQ(3.0F, one.m_LineSpacing) << "version 1 gains one line";
    ASSERT_EQ(1u, one.m_CharacterRects.size());
    EXPECT_EQ(7.5F, one.m_CharacterRects[0].advance) << "\"width\" reads into advance";

    LegacyFont v2 = v1;
    v2.version = 2;
    EXPECT_EQ(2.0F, ReadLegacy(v2).m_LineSpacing);

    // A grid of 4 x 2 cells: 8 records, the last kerning pair of a cell wins.
    LegacyFont grid;
    grid.asciiStartOffset = 32;
    grid.gridFont = true;
    grid.countX = 4;
    grid.countY = 2;
    grid.lineSpacing = 8.0F;
    grid.perCharacterKerning = {{33, 0.5F}, {38, 0.75F}, {33, 0.25F}};
    Texture2D& texture = MakeTexture(128, 64, kTexFormatAlpha8);
    grid.texture = &texture;
    Font& font = ReadLegacy(grid);
    ASSERT_EQ(8u, font.m_CharacterRects.size());
    EXPECT_EQ(-4.0F, font.m_PixelScale);
    const Font::CharacterInfo& sixth = font.m_CharacterRects[6];
    EXPECT_EQ(6u, sixth.index);
    EXPECT_TRUE(sixth.uv == Rectf(0.5F, 0.0F, 0.25F, 0.5F)) << sixth.uv.x << " " << sixth.uv.y;
    EXPECT_TRUE(font.m_CharacterRects[1].uv == Rectf(0.25F, 0.5F, 0.25F, 0.5F));
    EXPECT_EQ(0.25F, font.m_CharacterRects[1].advance);
    EXPECT_EQ(0.75F, sixth.advance);
    EXPECT_EQ(1.0F, font.m_CharacterRects[0].advance);

    // Rescaled by the texture's width on load: 4 / 128 a cell.
    font.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(4.0F / 128.0F, font.m_PixelScale);
    EXPECT_TRUE(font.m_CharacterRects[2].vert == Rectf(0, 0, 32, -32));
    EXPECT_EQ(32.0F, font.m_CharacterRects[0].advance);
    EXPECT_EQ(24.0F, font.m_CharacterRects[6].advance);
    EXPECT_EQ(256.0F, font.m_LineSpacing);
    EXPECT_EQ(24.0F, font.GetCharacterAdvance('&', 0, 0));
}

TEST_F(FontAssetTest, LegacyGrid_OutOfRange_IsRefusedWithTheInstanceID)
{
    const int sides[][2] = {{0, 4}, {4, -1}, {65537, 1}, {70000, 70000}, {-2147483647, -2}};
    for (const auto& side : sides)
    {
        LegacyFont grid;
        grid.gridFont = true;
        grid.countX = side[0];
        grid.countY = side[1];
        LogCapture log;
        Font& font = ReadLegacy(grid);
        EXPECT_TRUE(font.m_CharacterRects.empty()) << side[0] << " x " << side[1];
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(font.GetInstanceID(), log.Entries()[0].instanceID);
        EXPECT_EQ(12, font.m_FontSize) << "the fields after the grid are read";
    }
    LegacyFont largest;
    largest.gridFont = true;
    largest.countX = 256;
    largest.countY = 256;
    EXPECT_EQ(65536u, ReadLegacy(largest).m_CharacterRects.size());
}

TEST_F(FontAssetTest, Lookups)
{
    struct Case
    {
        const char* what;
        int convertCase, offset;
        uint32_t recordIndex;
        int recordPosition;  // the record's place in m_CharacterRects
        uint32_t asked;
        bool found;
    };
    const Case cases[] = {
        {"convert case 1 finds a under A", 1, 0, 'A', 0, 'a', true},
        {"convert case 2 finds A under a", 2, 0, 'a', 0, 'A', true},
        {"convert case 1 keeps only the low byte", 1, 0, 'A', 0, 0x141, true},
        {"offset 32 makes space glyph 0", 0, 32, 0, 0, ' ', true},
        {"index -1 at position 7 becomes 7", 0, 0, (uint32_t)-1, 7, 7, true},
        {"a character under the offset is missing", 0, 100, 'A', 0, 'A', false},
        {"a negative low byte in case mode is missing", 1, 0, 200, 0, 0xC8, false},
    };
    for (const Case& c : cases)
    {
        Font& font = Empty();
        font.m_ConvertCase = c.convertCase;
        font.m_AsciiStartOffset = c.offset;
        font.m_CharacterRects.resize((size_t)c.recordPosition + 1);
        for (Font::CharacterInfo& info : font.m_CharacterRects)
        {
            info.index = 1000;  // out of the way
            info.advance = 5.0F;
        }
        font.m_CharacterRects.back().index = c.recordIndex;
        font.m_CharacterRects.back().advance = 9.0F;
        font.CacheRects();
        EXPECT_EQ(c.found, font.HasCharacter(c.asked)) << c.what;
        EXPECT_EQ(c.found ? 9.0F : 0.0F, font.GetCharacterAdvance(c.asked, 0, 0)) << c.what;
        Rectf vert, uv;
        bool flipped;
        font.GetCharacterRenderInfo(c.asked, 0, 0, vert, uv, flipped);
    }
}

TEST_F(FontAssetTest, DynamicSizes_AreCappedAndTheOwnSizeSharesTheDefaultRecords_AndTheFirstCacheRecordStays)
{
    Font& font = Empty();
    font.m_ConvertCase = TextRenderingPrivate::kDynamicFont;
    font.m_FontSize = 16;
    const Rectf none(0, 0, 0, 0);
    font.AddCharacterInfoEntry(none, none, 11.0F, 'a', false, 500, 0);
    font.AddCharacterInfoEntry(none, none, 12.0F, 'a', false, 500, 0);
    EXPECT_EQ(11.0F, font.GetCharacterAdvance('a', 700, 0)) << "700 is 500; the first record of a key stays";
    EXPECT_EQ(1u, font.GetCharacterCache().size());
    font.AddCharacterInfoEntry(none, none, 7.0F, 'b', false, 16, 0);
    EXPECT_EQ(0, font.GetCharacterRects().back().size);
    EXPECT_EQ(7.0F, font.GetCharacterAdvance('b', 0, 0));
    EXPECT_EQ(7.0F, font.GetCharacterAdvance('b', 16, 0));
    EXPECT_TRUE(font.HasCharacterInTexture('b', 16, 0));
    EXPECT_FALSE(font.HasCharacterInTexture('b', 17, 0));
    EXPECT_FALSE(font.HasCharacterInTexture('b', 0, TextRenderingPrivate::kFontStyleBold));
    EXPECT_TRUE(font.HasCharacter(' ')) << "a dynamic font has every character from 32 up";
    EXPECT_FALSE(font.HasCharacter(31));

    // A table slot of advance 0 is missing (and looked for in the cache).
    font.AddCharacterInfoEntry(none, none, 0.0F, 'c', false, 0, 0);
    EXPECT_FALSE(font.HasCharacterInTexture('c', 0, 0));
}

TEST_F(FontAssetTest, OverridesOnABakedFont_LogAndUseTheDefaults)
{
    Font& font = Baked(u"ab", 16);
    LogCapture log;
    EXPECT_EQ(16.0F, font.GetCharacterAdvance('a', 20, 0));
    EXPECT_TRUE(font.HasCharacterInTexture('a', 0, TextRenderingPrivate::kFontStyleItalic));
    EXPECT_EQ(16.0F, font.GetCharacterAdvance('a', 16, 0)) << "the own size is no override";
    EXPECT_EQ(2u, log.Count("Font size and style overrides are only supported for dynamic fonts."));
    EXPECT_EQ(2u, log.Entries().size());
}

TEST_F(FontAssetTest, GetTexture_FallsBackToTheMaterialsMainTexture)
{
    Font& font = Baked(u"a");
    Texture* own = font.m_Texture;
    EXPECT_EQ(PPtr<Texture>(own), font.GetTexture());
    font.m_Texture = PPtr<Texture>();
    EXPECT_EQ(PPtr<Texture>(own), font.GetTexture()) << "the material's \"_MainTex\"";
    Zuvev::Material* material = font.m_DefaultMaterial;
    font.m_DefaultMaterial = PPtr<Zuvev::Material>();
    EXPECT_TRUE(font.GetTexture().IsNull());
    font.m_DefaultMaterial = material;
}

TEST_F(FontAssetTest, NumCharactersThatFit_CountsAdvances_AndAnswersMinusOneAtAMissingGlyph)
{
    Font& font = Baked(u"ab", 10);
    const struct { const char* text; float width; int expected; } cases[] = {
        {"ab", 9.0F, 0}, {"ab", 10.0F, 1}, {"abab", 25.0F, 2}, {"ab", 100.0F, 2}, {"", 0.0F, 0}, {"axb", 100.0F, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, font.GetNumCharactersThatFitWithinWidth(UTF16String(c.text), c.width, 0, 0)) << c.text << " " << c.width;
}
