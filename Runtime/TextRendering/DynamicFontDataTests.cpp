#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/TextRendering/DynamicFontData.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFallbacks.h"
#include "Runtime/TextRendering/Testing/FontFixture.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

using TextRenderingPrivate::Font;
using TextRenderingPrivate::FontRef;

namespace
{
    const std::string kFamily = "DejaVu Sans";

    struct Glyph
    {
        unsigned width = 0, rows = 0;
        std::vector<uint8_t> pixels;  // rows of width bytes
        float advance = 0.0F;
        Rectf vert;
        bool present = false;
    };

    Glyph Render(Font& font, uint32_t ch, int size, unsigned style = 0, float pixelsPerPoint = 1.0F)
    {
        Glyph glyph;
        int pitch = 0;
        const uint8_t* pixels = font.GetCharacterBitmap(glyph.width, glyph.rows, pitch, glyph.vert, glyph.advance, ch, size, pixelsPerPoint, style);
        glyph.present = pixels != nullptr;
        if (pixels != nullptr)
            for (unsigned r = 0; r < glyph.rows; ++r)
                glyph.pixels.insert(glyph.pixels.end(), pixels + (size_t)r * pitch, pixels + (size_t)r * pitch + glyph.width);
        return glyph;
    }

    // FreeType alone on the file, with the given transform: what the font should give.
    Glyph RenderDirect(const std::string& path, uint32_t ch, int size, FT_Fixed xx, FT_Fixed xy, FT_Int32 flags = FT_LOAD_NO_HINTING)
    {
        Glyph glyph;
        FT_Library library;
        EXPECT_EQ(0, FT_Init_FreeType(&library));
        FT_Face face;
        EXPECT_EQ(0, FT_New_Face(library, path.c_str(), 0, &face));
        FT_Matrix matrix = {xx, xy, 0, 0x10000};
        FT_Set_Transform(face, &matrix, nullptr);
        FT_Set_Char_Size(face, 0, size * 64, 72, 72);
        EXPECT_EQ(0, FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), flags));
        EXPECT_EQ(0, FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL));
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.width = bitmap.width;
        glyph.rows = bitmap.rows;
        for (unsigned r = 0; r < bitmap.rows; ++r)
            glyph.pixels.insert(glyph.pixels.end(), bitmap.buffer + (size_t)r * bitmap.pitch, bitmap.buffer + (size_t)r * bitmap.pitch + bitmap.width);
        glyph.advance = std::floor((float)face->glyph->metrics.horiAdvance / 64.0F + 0.5F);
        glyph.present = true;
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return glyph;
    }

    class DynamicFontDataTest : public FontOnRecordingDeviceTest
    {
    protected:
        void SetUp() override
        {
            FontOnRecordingDeviceTest::SetUp();
            m_Regular = FontTest::FacePath(kFamily);
            m_Bold = FontTest::FacePath(kFamily, true, false);
            m_Italic = FontTest::FacePath(kFamily, false, true);
            m_BoldItalic = FontTest::FacePath(kFamily, true, true);
            ASSERT_FALSE(m_Regular.empty() || m_Bold.empty() || m_Italic.empty() || m_BoldItalic.empty())
                << "fonts-dejavu-core and fonts-dejavu-extra are installed (Tools/setup-machine)";
        }
        Font& Dynamic(bool embed, const std::vector<std::string>& names = std::vector<std::string>(), int size = 16)
        {
            return Track(FontTest::MakeDynamicFont(size, embed, names));
        }
        // A font whose data is the given file.
        Font& Embedding(const std::string& path, const std::vector<std::string>& names)
        {
            Font& font = Dynamic(false, names);
            font.m_FontData = FontTest::ReadFile(path);
            font.m_Ascent = 0.0F;
            font.AwakeFromLoad(kDefaultAwakeFromLoad);
            return font;
        }

        std::string m_Regular, m_Bold, m_Italic, m_BoldItalic;
    };
}

TEST_F(DynamicFontDataTest, EmbeddedBoldFace_PutsItsFamilyFirst_AndServesBoldAndRegular)
{
    FontTest::TableFontResolver resolver;
    Font& font = Embedding(m_Bold, {"Other", kFamily});
    EXPECT_EQ((std::vector<std::string>{kFamily, "Other", kFamily}), font.m_FontNames);
    const auto& faces = font.GetDynamicData()->m_Faces;
    ASSERT_EQ(2u, faces.size());
    EXPECT_NE(nullptr, faces.at(FontRef(kFamily, 1)));
    EXPECT_NE(nullptr, faces.at(FontRef(kFamily, 0)));
    EXPECT_GT(font.m_Ascent, 0.0F) << "the metrics come from the embedded face";
}

TEST_F(DynamicFontDataTest, GarbageData_IsLogged_AndDeviceFacesStillServe)
{
    Font* made;
    {
        FontTest::TableFontResolver nothingInstalled;  // no face is opened before the data
        made = &Dynamic(false);
    }
    Font& font = *made;
    FontTest::TableFontResolver resolver;
    resolver.Add(kFamily, false, false, m_Regular);
    font.m_FontData.assign(64, 'x');
    LogCapture log;
    font.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(log.Contains("Failed to load font from memory"));
    const Glyph a = Render(font, 'A', 20);
    EXPECT_TRUE(a.present);
    EXPECT_EQ(RenderDirect(m_Regular, 'A', 20, 0x10000, 0).pixels, a.pixels);
}

TEST_F(DynamicFontDataTest, BoldItalicInTheName_ResolvesOnTheSecondTry)
{
    FontTest::TableFontResolver resolver;
    resolver.Add(kFamily, true, true, m_BoldItalic);
    Font& font = Dynamic(false, {kFamily + " Bold Italic"});
    const Glyph g = Render(font, 'g', 24);
    EXPECT_TRUE(g.present);
    const auto& faces = font.GetDynamicData()->m_Faces;
    ASSERT_EQ(1u, faces.count(FontRef(kFamily, 3)));
    EXPECT_NE(nullptr, faces.at(FontRef(kFamily, 3)));
    EXPECT_EQ(RenderDirect(m_BoldItalic, 'g', 24, 0x10000, 0).pixels, g.pixels) << "a real bold italic face, neither stretched nor sheared";
}

TEST_F(DynamicFontDataTest, SyntheticStyles_StretchAndShearOnlyFacesWithoutThem)
{
    {
        FontTest::TableFontResolver regularOnly;
        regularOnly.Add(kFamily, false, false, m_Regular);
        Font& font = Dynamic(false);
        EXPECT_EQ(RenderDirect(m_Regular, 'M', 30, 0x14000, 0).pixels, Render(font, 'M', 30, 1).pixels) << "bold: 1.25 wide";
        EXPECT_EQ(RenderDirect(m_Regular, 'M', 30, 0x10000, 0x4000).pixels, Render(font, 'M', 30, 2).pixels) << "italic: sheared 0.25";
        EXPECT_EQ(RenderDirect(m_Regular, 'M', 30, 0x14000, 0x4000).pixels, Render(font, 'M', 30, 3).pixels);
    }
    FontTest::TableFontResolver styled;
    styled.Add(kFamily, false, false, m_Regular);
    styled.Add(kFamily, true, false, m_Bold);
    styled.Add(kFamily, false, true, m_Italic);
    Font& font = Dynamic(false);
    EXPECT_EQ(RenderDirect(m_Bold, 'M', 30, 0x10000, 0).pixels, Render(font, 'M', 30, 1).pixels) << "a real bold face, unstretched";
    EXPECT_EQ(RenderDirect(m_Italic, 'M', 30, 0x10000, 0).pixels, Render(font, 'M', 30, 2).pixels);
}

TEST_F(DynamicFontDataTest, DeviceLookups_AskOnce_ScanOnce_OpenOncePerFont)
{
    FontTest::TableFontResolver resolver;
    resolver.Add(kFamily, false, false, m_Regular);
    resolver.Add(kFamily, true, false, m_Bold);
    Font& first = Dynamic(false, {"Absent", kFamily});
    Font& second = Dynamic(false, {"Absent", kFamily});
    for (Font* font : {&first, &second})
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(Render(*font, 'a', 12).present);
            EXPECT_TRUE(Render(*font, 'b', 12, 1).present);
        }
    EXPECT_EQ(2, resolver.Questions("Absent")) << "a missing family is remembered: regular and bold, once each";
    EXPECT_EQ(2, resolver.Questions(kFamily)) << "regular and bold, once each for both fonts";
    const auto* parsed = TextRenderingPrivate::DynamicFontMap::GetParsedFonts();
    ASSERT_NE(nullptr, parsed);
    EXPECT_EQ((std::set<std::string>{m_Regular, m_Bold}), *parsed);
    EXPECT_TRUE(TextRenderingPrivate::DynamicFontMap::GetOSFontMap()->at(FontRef("Absent", 0)).path.empty());
    for (Font* font : {&first, &second})
    {
        const auto& faces = font->GetDynamicData()->m_Faces;
        EXPECT_NE(nullptr, faces.at(FontRef(kFamily, 0)));
        EXPECT_NE(nullptr, faces.at(FontRef(kFamily, 1)));
    }
    EXPECT_NE(first.GetDynamicData()->m_Faces.at(FontRef(kFamily, 0)), second.GetDynamicData()->m_Faces.at(FontRef(kFamily, 0)))
        << "each font opens its own face";
}

TEST_F(DynamicFontDataTest, AnswerNamingAnotherFamily_RecordsThatFamilysFace_OrNotAvailable)
{
    FontTest::TableFontResolver resolver;
    resolver.Add("Helvetica", false, false, m_Regular, kFamily, false, false);
    resolver.Add("Helvetica", true, false, m_Regular, kFamily, true, false);  // bold asked, the file has no bold face
    Font& font = Dynamic(false, {"Helvetica"});
    EXPECT_EQ(RenderDirect(m_Regular, 'H', 18, 0x10000, 0).pixels, Render(font, 'H', 18).pixels);
    const auto& map = *TextRenderingPrivate::DynamicFontMap::GetOSFontMap();
    EXPECT_EQ(m_Regular, map.at(FontRef("Helvetica", 0)).path);
    EXPECT_EQ(m_Regular, map.at(FontRef(kFamily, 0)).path) << "the scan recorded the file's own family";

    FT_Face bold = font.GetDynamicData()->GetFaceForFontRef(FontRef("Helvetica", 1), font.m_FallbackFonts);
    EXPECT_EQ(nullptr, bold);
    EXPECT_TRUE(map.at(FontRef("Helvetica", 1)).path.empty());
    EXPECT_TRUE(map.at(FontRef(kFamily, 1)).path.empty());
}

TEST_F(DynamicFontDataTest, MissingCharacter_GoesToTheFallbackFamiliesInOrder_ElseAnEmptyGlyph)
{
    const std::vector<std::string>& fallbacks = TextRenderingPrivate::GetFallbacks();
    FontTest::TableFontResolver resolver;
    // The fifth fixed family is answered by the DejaVu file (a substitution).
    resolver.Add(fallbacks[4], false, false, m_Regular, kFamily, false, false);
    Font& font = Dynamic(false, {"Nowhere"});
    EXPECT_EQ(RenderDirect(m_Regular, 'Q', 16, 0x10000, 0).pixels, Render(font, 'Q', 16).pixels);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(1, resolver.Questions(fallbacks[(size_t)i])) << fallbacks[(size_t)i];
    EXPECT_EQ(0, resolver.Questions(fallbacks[5]));

    FontTest::TableFontResolver none;
    Font& lost = Dynamic(false, {"Nowhere"});
    const Glyph missing = Render(lost, 'Q', 16);
    EXPECT_FALSE(missing.present);
    EXPECT_EQ(0.0F, missing.advance);
    EXPECT_EQ((int)fallbacks.size() + 1, none.TotalQuestions()) << "the name, then every fallback family once";
}

TEST_F(DynamicFontDataTest, RenderingModes_MonochromeIsTwoLevels_UnknownIsLoggedAndUnhinted)
{
    FontTest::TableFontResolver resolver;
    Font& font = Dynamic(true);
    font.m_FontRenderingMode = 2;
    const Glyph mono = Render(font, 'S', 40);
    ASSERT_TRUE(mono.present);
    EXPECT_TRUE(std::all_of(mono.pixels.begin(), mono.pixels.end(), [](uint8_t v) { return v == 0 || v == 255; }));
    EXPECT_TRUE(std::find(mono.pixels.begin(), mono.pixels.end(), 255) != mono.pixels.end());

    font.m_FontRenderingMode = 7;
    LogCapture log;
    const Glyph a = Render(font, 'a', 21);
    Render(font, 'b', 21);
    EXPECT_EQ(2u, log.Count("Unknown font rendering mode."));
    EXPECT_EQ(RenderDirect(m_Regular, 'a', 21, 0x10000, 0).pixels, a.pixels);
}

TEST_F(DynamicFontDataTest, Advances_RoundHalfUp_AndScaleByPixelsPerPoint)
{
    FontTest::TableFontResolver resolver;
    Font& font = Dynamic(true);
    for (int size : {9, 11, 13, 17, 23})
        for (uint32_t ch : {'a', 'W', '1', ' '})
            EXPECT_EQ(RenderDirect(m_Regular, ch, size, 0x10000, 0).advance, Render(font, ch, size).advance) << size << " " << (char)ch;
    const Glyph doubled = Render(font, 'W', 20, 0, 2.0F);
    const Glyph direct = RenderDirect(m_Regular, 'W', 40, 0x10000, 0);
    EXPECT_EQ(direct.pixels, doubled.pixels);
    EXPECT_FLOAT_EQ((float)direct.rows / 2.0F, -doubled.vert.height);
    const Glyph space = Render(font, ' ', 20);
    EXPECT_FALSE(space.present);
    EXPECT_GT(space.advance, 0.0F) << "an empty glyph still reports its advance";
}

TEST_F(DynamicFontDataTest, FreeTypeStartAndEnd_ReportErrors_AndAStoppedLibraryGivesEmptyGlyphs)
{
    FT_MemoryRec_ failing = *GetFontMemoryTemplate();
    failing.alloc = [](FT_Memory, long) -> void* { return nullptr; };
    FT_Library library = reinterpret_cast<FT_Library>(1);
    EXPECT_EQ(FT_Err_Out_Of_Memory, Zuvev_FT_Init_FreeType(&library, &failing));
    EXPECT_EQ(nullptr, library);
    EXPECT_EQ(0, Zuvev_FT_Done_FreeType(nullptr));

    FontTest::TableFontResolver resolver;
    resolver.Add(kFamily, false, false, m_Regular);
    Font::CleanupClass();
    EXPECT_FALSE(TextRenderingPrivate::g_ftLibInit);
    {
        LogCapture log;
        TextRenderingPrivate::StartFreeType(&failing);
        EXPECT_TRUE(log.Contains("Could not initialize FreeType"));
        EXPECT_TRUE(TextRenderingPrivate::g_ftLibInit) << "marked started, so that the class's cleanup ends it";
        EXPECT_EQ(nullptr, TextRenderingPrivate::g_ftLib);
    }
    // Made by hand: the test support would start FreeType again.
    Font& font = Track(*CreateObjectFromCode<Font>());
    font.m_ConvertCase = TextRenderingPrivate::kDynamicFont;
    font.m_FontData = FontTest::ReadFile(m_Regular);
    font.m_FontNames = {kFamily};
    LogCapture log;
    font.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(log.Contains("Failed to load font from memory"));
    const Glyph nothing = Render(font, 'A', 16);
    Font::CleanupClass();  // ends a library that never started
    Font::InitializeClass();
    EXPECT_FALSE(nothing.present);
    EXPECT_EQ(0.0F, nothing.advance);
    EXPECT_TRUE(TextRenderingPrivate::g_ftLibInit);
    Font& restarted = Dynamic(true);
    EXPECT_TRUE(Render(restarted, 'A', 16).present);
}

TEST(FontFallbacks, AreSevenFixedFamilies_ThePlatformsList_ThenLastResort_FilledOnce)
{
    const std::vector<std::string>& first = TextRenderingPrivate::GetFallbacks();
    const std::vector<std::string> platform = iphone::GetFontFallbacks();
    std::vector<std::string> expected = {"Arial", "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei", "Gulim", "Malgun Gothic", "MS Gothic"};
    expected.insert(expected.end(), platform.begin(), platform.end());
    expected.push_back("LastResort");
    EXPECT_EQ(expected, first);
    EXPECT_EQ(&first, &TextRenderingPrivate::GetFallbacks());
    EXPECT_EQ(expected, TextRenderingPrivate::GetFallbacks());
}
