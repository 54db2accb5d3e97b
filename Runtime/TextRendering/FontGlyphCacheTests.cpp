#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Testing/LogCapture.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/TextRendering/Testing/FontFixture.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/TextRendering/Testing/GlyphTexels.h"

using TextRenderingPrivate::Font;

namespace
{
    class FontGlyphCacheTest : public FontOnRecordingDeviceTest
    {
    protected:
        Font& Dynamic(int fontSize, bool imagePath = false)
        {
            GetGraphicsCaps().maxTextureSize = 4096;
            GetGraphicsCaps().dynamicTextureEditsUseImage = imagePath;
            return Track(FontTest::MakeDynamicFont(fontSize));
        }
        static bool Cache(Font& font, const std::u16string& text, int size = 0, unsigned style = 0)
        {
            return font.CacheFontForText(reinterpret_cast<const uint16_t*>(text.data()), (int)text.size(), size, 1.0F, style,
                                         std::vector<TextRenderingPrivate::TextFormatChange>());
        }
        static Texture2D& TextureOf(Font& font) { return *dynamic_pptr_cast<Texture2D*>(font.m_Texture); }
        // Marks every cached glyph as used in another frame.
        static void AgeGlyphs(Font& font)
        {
            for (Font::CharacterInfo& info : font.m_AsciiCharacterTable)
                info.lastUsedInFrame = -1;
            for (const Font::CharacterInfo& info : font.GetCharacterCache())
                const_cast<Font::CharacterInfo&>(info).lastUsedInFrame = -1;
        }

        // On the image path: the texture's CPU image holds exactly the glyphs.
        static void ExpectTextureHoldsExactlyTheGlyphs(Font& font, const std::u16string& glyphs, int size)
        {
            Texture2D& texture = TextureOf(font);
            ASSERT_NE(nullptr, texture.GetRawImageData());
            FontTest::ExpectTexelsHoldExactlyTheGlyphs(font, glyphs, size, texture.GetRawImageData(), texture.GetDataWidth(), texture.GetDataHeight());
        }
    };
}

TEST_F(FontGlyphCacheTest, NewGlyphs_UploadOneRectangleEach_OnTheDirectPath_AndTheWholeImageOnce_OnTheImagePath)
{
    Font& direct = Dynamic(16);
    m_Device.ClearRecord();
    EXPECT_TRUE(Cache(direct, u"ABCDEFGHIJ  A"));
    EXPECT_EQ(10, m_Device.GetCallCount(RecordingGfxDevice::kUploadTextureSubData2D));
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));
    for (const RecordingGfxDevice::Call& call : m_Device.GetCalls(RecordingGfxDevice::kUploadTextureSubData2D))
    {
        EXPECT_EQ(call.args[6] * call.args[7], call.args[2]) << "width x rows bytes, no row padding";
        EXPECT_EQ((double)kTexFormatAlpha8, call.args[8]);
    }
    EXPECT_EQ(11u, direct.GetCharacterRects().size()) << "ten glyphs and the space, once";
    m_Device.ClearRecord();
    EXPECT_TRUE(Cache(direct, u"JIHGFEDCBA"));
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kUploadTextureSubData2D)) << "cached glyphs are not uploaded again";

    Font& image = Dynamic(16, true);
    EXPECT_TRUE(TextureOf(image).IsReadable());
    m_Device.ClearRecord();
    EXPECT_TRUE(Cache(image, u"ABCDEFGHIJ"));
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kUploadTextureSubData2D));
    EXPECT_EQ(1, m_Device.GetCallCount(RecordingGfxDevice::kUploadTexture2D));
    ExpectTextureHoldsExactlyTheGlyphs(image, u"ABCDEFGHIJ", 0);
}

TEST_F(FontGlyphCacheTest, Glyphs_AreStoredAsRendered_AWideOneTurned_AndMonochromeRowsLeaveTheNeighboursAlone)
{
    Font& font = Dynamic(32, true);
    font.m_CharacterPadding = 2;
    font.m_CharacterSpacing = 3;
    EXPECT_TRUE(Cache(font, u"AB-_=x"));
    ExpectTextureHoldsExactlyTheGlyphs(font, u"AB-_=x", 0);
    Rectf vert, uv;
    bool flipped;
    font.GetCharacterRenderInfo('-', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped);

    Font& mono = Dynamic(19, true);
    mono.m_FontRenderingMode = 2;
    const std::u16string text = u"iljmWwQ%&@#1";
    EXPECT_TRUE(Cache(mono, text));
    ExpectTextureHoldsExactlyTheGlyphs(mono, text, 0);
}

TEST_F(FontGlyphCacheTest, Packing_PutsATallGlyphsSuccessorToItsRight)
{
    Font& font = Dynamic(16);
    EXPECT_TRUE(Cache(font, u"l"));
    ASSERT_EQ(1u, font.m_PlacedRects.size());
    const Font::IntRect first = font.m_PlacedRects[0];
    EXPECT_EQ(0, first.x);
    EXPECT_EQ(0, first.y);
    EXPECT_GT(first.height, first.width);
    EXPECT_TRUE(Cache(font, u"o"));
    ASSERT_EQ(2u, font.m_PlacedRects.size());
    EXPECT_EQ(first.width, font.m_PlacedRects[1].x);
    EXPECT_EQ(0, font.m_PlacedRects[1].y);
    EXPECT_EQ(128u, font.m_PackingPageSize) << "eight times the font size";
}

TEST_F(FontGlyphCacheTest, Growth_DoublesTheShorterSide_UpToTheLimit_AndAFailedGrowthKeepsTheGlyphs)
{
    Font& font = Dynamic(16);
    GetGraphicsCaps().maxTextureSize = 1024;
    EXPECT_TRUE(Cache(font, u"keep"));
    const uint32_t sides[][2] = {{256, 512}, {512, 512}, {512, 1024}, {1024, 1024}};
    for (const auto& side : sides)
    {
        font.GrowTexture(16);
        EXPECT_TRUE(font.ResetCachedTexture());
        EXPECT_EQ(side[0], font.m_TextureWidth);
        EXPECT_EQ(side[1], font.m_TextureHeight);
        EXPECT_EQ((int)side[0], TextureOf(font).GetDataWidth());
        EXPECT_EQ((int)side[1], TextureOf(font).GetDataHeight());
    }
    font.SetName("Grown");
    EXPECT_TRUE(Cache(font, u"keep"));
    const size_t records = font.GetCharacterRects().size();
    const uint32_t pageSize = font.m_PackingPageSize;
    font.GrowTexture(400);
    LogCapture log;
    EXPECT_FALSE(font.ResetCachedTexture());
    EXPECT_TRUE(log.Contains("Failed to update dynamic font (Grown) texture; all the needed characters do not fit onto a single texture (max size "
                             "1024). Try using less text or a smaller font size."));
    EXPECT_EQ(1024u, font.m_TextureWidth);
    EXPECT_EQ(1024u, font.m_TextureHeight);
    EXPECT_EQ(pageSize, font.m_PackingPageSize) << "the page size from before the growth";
    EXPECT_EQ(records, font.GetCharacterRects().size());
    EXPECT_TRUE(font.HasCharacterInTexture('k', 0, 0));
    EXPECT_EQ(1024, TextureOf(font).GetDataWidth());
}

TEST_F(FontGlyphCacheTest, ATextThatCannotFit_FailsWithTheMessage_AndEveryEarlierGlyphStays)
{
    Font& font = Dynamic(16);
    GetGraphicsCaps().maxTextureSize = 256;
    EXPECT_TRUE(Cache(font, u"small"));
    LogCapture log;
    EXPECT_FALSE(Cache(font, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 200));
    EXPECT_EQ(1u, log.Count("Failed to update dynamic font (Test Font) texture"));
    EXPECT_TRUE(font.HasCharacterInTexture('s', 0, 0));
    EXPECT_EQ(256u, font.m_TextureWidth);
    EXPECT_EQ(256u, font.m_TextureHeight);
    EXPECT_TRUE(Cache(font, u"llama")) << "a later text that fits succeeds";
}

TEST_F(FontGlyphCacheTest, Overflow_RebuildsAtTheSameSize_WhenThisFramesGlyphsAreFew_ElseGrowsFirst)
{
    // Latin letters and digits, then Greek and Cyrillic: more 64-pixel glyphs than one 256 x 256 page holds.
    std::u16string many = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (char16_t c = 0x391; c <= 0x3A9; ++c)
        many.push_back(c);
    for (char16_t c = 0x410; c <= 0x44F; ++c)
        many.push_back(c);
    for (bool aged : {true, false})
    {
        Font& font = Dynamic(64);
        ASSERT_EQ(256u, font.m_PackingPageSize);
        bool rebuilt = false;
        for (size_t i = 0; i < many.size() && !rebuilt; ++i)
        {
            if (aged)
                AgeGlyphs(font);
            const size_t before = font.GetCharacterRects().size();
            ASSERT_TRUE(Cache(font, many.substr(i, 1)));
            rebuilt = font.GetCharacterRects().size() != before + 1 || font.m_TextureHeight != 256u;
            if (rebuilt && aged)
            {
                EXPECT_EQ(1u, font.GetCharacterRects().size()) << "only the text's glyph is kept";
                EXPECT_EQ(256u, font.m_TextureHeight) << "the same size";
            }
            else if (rebuilt)
            {
                EXPECT_EQ(before + 1, font.GetCharacterRects().size()) << "every glyph of this frame comes back";
                EXPECT_EQ(512u, font.m_TextureHeight) << "grown first";
            }
        }
        EXPECT_TRUE(rebuilt) << aged;
    }
}

TEST_F(FontGlyphCacheTest, FontSizeZero_KeepsThePageSizeAtOne_SoOnlyEmptyGlyphsArePlaced)
{
    Font& font = Dynamic(0);
    EXPECT_EQ(1u, font.m_PackingPageSize);
    m_Device.ClearRecord();
    EXPECT_TRUE(Cache(font, u"ab"));
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kUploadTextureSubData2D));
    ASSERT_EQ(2u, font.GetCharacterRects().size());
    EXPECT_EQ(0.0F, font.GetCharacterRects()[0].advance);
    EXPECT_EQ(1u, font.m_PackingPageSize);
    EXPECT_EQ(1u, font.m_PackingPageIndex) << "each empty glyph fills a one-pixel page";
}

TEST_F(FontGlyphCacheTest, RichTextSizesAndStyles_AreCachedAsTheirOwnGlyphs)
{
    Font& font = Dynamic(16);
    const std::u16string text = u"a<size=40>a</size><b>a</b>";
    std::vector<TextRenderingPrivate::TextFormatChange> changes;
    TextRenderingPrivate::GetFormatString(reinterpret_cast<const uint16_t*>(text.data()), (int)text.size(), changes);
    ASSERT_EQ(4u, changes.size());
    EXPECT_TRUE(font.CacheFontForText(reinterpret_cast<const uint16_t*>(text.data()), (int)text.size(), 0, 1.0F, 0, changes));
    EXPECT_EQ(3u, font.GetCharacterRects().size()) << "a at 16, at 40 and bold; the tags are skipped";
    EXPECT_TRUE(font.HasCharacterInTexture('a', 40, 0));
    EXPECT_TRUE(font.HasCharacterInTexture('a', 0, TextRenderingPrivate::kFontStyleBold));
    EXPECT_FALSE(font.HasCharacterInTexture('<', 0, 0));
}
