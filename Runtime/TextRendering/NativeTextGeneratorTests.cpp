#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Testing/LogCapture.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/Testing/FontFixture.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

using TextRenderingPrivate::Font;
using TextRenderingPrivate::NativeTextGenerator;

namespace
{
    struct Request
    {
        std::u16string text;
        Vector2f extents = Vector2f(0.0F, 1000.0F);
        int alignment = 0;
        int fontSize = 0;
        float scaleFactor = 1.0F;
        bool richText = false;
        int tabSize = 4;
        bool pixelCorrect = false;
        float pixelsPerPoint = 1.0F;
        bool generateOutOfBounds = false;
    };

    // A baked font of advance 10, glyphs from y 0 to 10, lines 12 apart,
    // ascent 8: layouts worked out by hand.
    class NativeTextGeneratorTest : public FontOnRecordingDeviceTest
    {
    protected:
        Font& Baked()
        {
            Font& font = Track(FontTest::MakeBakedFont(u"abcdefghijklmnopqrstuvwxyz H", 10));
            font.m_LineSpacing = 12.0F;
            font.m_Ascent = 8.0F;
            return font;
        }
        Font* Dynamic(int fontSize = 16)
        {
            if (FontTest::FacePath("DejaVu Sans").empty())
                return nullptr;
            GetGraphicsCaps().maxTextureSize = 4096;
            return &Track(FontTest::MakeDynamicFont(fontSize));
        }

        NativeTextGenerator& Run(Font& font, const Request& request)
        {
            m_Units = request.text;
            m_Text.BorrowString(reinterpret_cast<const uint16_t*>(m_Units.data()), (int)m_Units.size());
            UI::UIVertex blank{};
            m_Vertices = dynamic_array<UI::UIVertex>(kMemFont);
            m_Vertices.resize_initialized(4 * m_Units.size() + 4, blank);
            m_Generator.reset(new NativeTextGenerator(m_Text, font, ColorRGBA32(255, 255, 255, 255), request.fontSize, request.scaleFactor,
                                                      request.extents, request.richText, 0, 1.0F, request.alignment, request.tabSize,
                                                      request.pixelCorrect, request.pixelsPerPoint, 1.0F, request.generateOutOfBounds,
                                                      false, m_Vertices));
            m_Generator->Setup();
            m_Fits = m_Generator->ProcessString();
            return *m_Generator;
        }
        const UI::UIVertex& Vertex(int i) const { return m_Vertices[(size_t)i]; }

        std::u16string m_Units;
        UTF16String m_Text;
        dynamic_array<UI::UIVertex> m_Vertices;
        std::unique_ptr<NativeTextGenerator> m_Generator;
        bool m_Fits = false;
    };

    std::vector<uint16_t> Indices(const NativeTextGenerator& generator, int material)
    {
        const dynamic_array<uint16_t>& indices = generator.GetIndices(material);
        return std::vector<uint16_t>(indices.begin(), indices.end());
    }
}

TEST_F(NativeTextGeneratorTest, EmptyAndShortStrings_GiveTheClosingQuad_CursorsAndOneLine)
{
    Font& font = Baked();
    NativeTextGenerator& empty = Run(font, {u""});
    EXPECT_TRUE(m_Fits);
    EXPECT_EQ(4, empty.GetVertexCount());
    ASSERT_EQ(1u, empty.GetCursorPositions().size());
    EXPECT_EQ(0.0F, empty.GetCursorPositions()[0].x);
    EXPECT_EQ(0.0F, empty.GetCursorPositions()[0].y);
    ASSERT_EQ(1u, empty.GetLines().size());
    EXPECT_EQ(0, empty.GetLines()[0].startCharIdx);
    EXPECT_EQ(12, empty.GetLines()[0].height);
    EXPECT_EQ(0.0F, empty.GetLines()[0].topY);

    for (int alignment : {0, 1, 2})
    {
        Request request{u"ab"};
        request.alignment = alignment;
        NativeTextGenerator& ab = Run(font, request);
        EXPECT_EQ(12, ab.GetVertexCount());
        EXPECT_EQ(3u, ab.GetCursorPositions().size());
        EXPECT_EQ(1u, ab.GetLines().size());
        const float left = ab.GetCursorPositions()[0].x, right = ab.GetCursorPositions()[1].x + ab.GetCharacterWidths()[1];
        const float expected[3][2] = {{0.0F, 20.0F}, {-10.0F, 10.0F}, {-20.0F, 0.0F}};
        EXPECT_EQ(expected[alignment][0], left) << alignment;
        EXPECT_EQ(expected[alignment][1], right) << alignment;
        EXPECT_EQ(expected[alignment][0], Vertex(0).position.x) << "glyph edges move with the cursors";
        // On the baseline: the glyph box (0..10) moves down by 12 / 12 × 8.
        EXPECT_EQ(8.0F, Vertex(0).position.y);
        EXPECT_EQ(18.0F, Vertex(3).position.y);
        const Rectf bounds = ab.GetBounds();
        EXPECT_EQ(expected[alignment][0], bounds.x);
        EXPECT_EQ(20.0F, bounds.width);
        EXPECT_EQ(12.0F, bounds.height);
    }
}

TEST_F(NativeTextGeneratorTest, Indices_TwoTrianglesPerGlyph_NoneForSpacesTabsAndTags)
{
    Font& font = Baked();
    NativeTextGenerator& generator = Run(font, {u"a b\tc"});
    const std::vector<uint16_t> expected = {1, 2, 0, 2, 3, 0, 9, 10, 8, 10, 11, 8, 17, 18, 16, 18, 19, 16};
    EXPECT_EQ(expected, Indices(generator, 0));
    EXPECT_EQ(1, generator.GetMaterialCount());

    Request tagged{u"<material=9>a</material>"};
    tagged.richText = true;
    LogCapture log;
    NativeTextGenerator& warned = Run(font, tagged);
    EXPECT_EQ(1u, log.Count("Only 8 materials are allowed per TextMesh."));
    EXPECT_EQ(1, warned.GetMaterialCount());
    EXPECT_EQ(std::vector<uint16_t>({49, 50, 48, 50, 51, 48}), Indices(warned, 0)) << "the glyph after the 12-unit tag, on material 0";
    EXPECT_EQ(0.0F, warned.GetCharacterWidths()[3]) << "tag characters take no room";
    EXPECT_EQ(0.0F, warned.GetCursorPositions()[12].x);
    EXPECT_EQ(10.0F, warned.GetCursorPositions()[13].x);
}

TEST_F(NativeTextGeneratorTest, Wrapping_BreaksWordsAndLines_AsTheWidthDemands)
{
    Font& font = Baked();
    // "abcdef" in 35: "d" overflows, the word breaks before it, and that is no fit.
    NativeTextGenerator& broken = Run(font, {u"abcdef", Vector2f(35.0F, 1000.0F)});
    EXPECT_FALSE(m_Fits);
    ASSERT_EQ(2u, broken.GetLines().size());
    EXPECT_EQ(3, broken.GetLines()[1].startCharIdx);
    EXPECT_EQ(12.0F, broken.GetLines()[1].topY);
    EXPECT_EQ(0.0F, broken.GetCursorPositions()[3].x);
    EXPECT_EQ(12.0F, broken.GetCursorPositions()[3].y);

    // A glyph wider than the width: an empty line before it.
    NativeTextGenerator& wide = Run(font, {u"a", Vector2f(5.0F, 1000.0F)});
    ASSERT_EQ(2u, wide.GetLines().size());
    EXPECT_EQ(0, wide.GetLines()[0].startCharIdx);
    EXPECT_EQ(0, wide.GetLines()[1].startCharIdx);
    EXPECT_EQ(12.0F, wide.GetCursorPositions()[0].y);

    // Whole words move: "cd" goes down and starts at 0; the line fits.
    NativeTextGenerator& words = Run(font, {u"ab cd", Vector2f(45.0F, 1000.0F)});
    EXPECT_TRUE(m_Fits);
    ASSERT_EQ(2u, words.GetLines().size());
    EXPECT_EQ(3, words.GetLines()[1].startCharIdx);
    EXPECT_EQ(0.0F, words.GetCursorPositions()[3].x);
    EXPECT_EQ(12.0F + 8.0F, Vertex(12).position.y) << "the moved word sits on the second baseline";
    EXPECT_EQ(30.0F, words.GetBounds().width) << "the widest line up to its last word";
}

TEST_F(NativeTextGeneratorTest, Alignment_IgnoresTrailingSpacesOfAWrappedLine_ButNotATrailingTab)
{
    Font& font = Baked();
    struct Case
    {
        const char16_t* text;
        float firstGlyphX;
    };
    // Right alignment in 45: "ab" + blanks, then "cd" wraps.
    const Case cases[] = {
        {u"ab  cd", -20.0F},     // the spaces do not count
        {u"ab\tcd", -30.0F},     // the tab (to 30, tab width 30) does
        {u"ab  \ncd", -40.0F},   // before a line feed everything counts
    };
    for (const Case& c : cases)
    {
        Request request{c.text, Vector2f(45.0F, 1000.0F), 2};
        request.tabSize = 3;
        Run(font, request);
        EXPECT_EQ(c.firstGlyphX, Vertex(0).position.x) << (int)std::u16string(c.text).size();
    }
}

TEST_F(NativeTextGeneratorTest, Tabs_GoToTheNextStop)
{
    Font& font = Baked();
    // Tab width 4 spaces = 40.
    NativeTextGenerator& fromThirty = Run(font, {u"abc\tx"});
    EXPECT_EQ(40.0F, fromThirty.GetCursorPositions()[4].x);
    EXPECT_EQ(10.0F, fromThirty.GetCharacterWidths()[3]);
    NativeTextGenerator& fromForty = Run(font, {u"abcd\tx"});
    EXPECT_EQ(80.0F, fromForty.GetCursorPositions()[5].x);
    EXPECT_TRUE(Indices(fromForty, 0).size() == 5 * 6);

    Request noStops{u"a\tb"};
    noStops.tabSize = 0;
    NativeTextGenerator& stay = Run(font, noStops);
    EXPECT_EQ(10.0F, stay.GetCursorPositions()[2].x) << "a tab width of 0 leaves the cursor";
}

TEST_F(NativeTextGeneratorTest, HeightCut_KeepsWhatFits_AndOnlyAFinalLineCutStillFits)
{
    Font& font = Baked();
    // One and a half lines (18): "ef" and "cd" would go below.
    NativeTextGenerator& cut = Run(font, {u"ab cd ef", Vector2f(25.0F, 18.0F)});
    EXPECT_FALSE(m_Fits);
    EXPECT_EQ(1u, cut.GetLines().size());
    EXPECT_EQ(16, cut.GetVertexCount()) << "up to the quad of \"c\", the first cut character";
    EXPECT_EQ(30.0F, Vertex(12).position.x);
    EXPECT_EQ(4u, cut.GetCursorPositions().size());
    for (uint16_t index : Indices(cut, 0))
        EXPECT_LT(index, 12) << "the cut character is not drawn";

    Request outOfBounds{u"ab cd ef", Vector2f(25.0F, 18.0F)};
    outOfBounds.generateOutOfBounds = true;
    NativeTextGenerator& kept = Run(font, outOfBounds);
    EXPECT_FALSE(m_Fits);
    EXPECT_EQ(3u, kept.GetLines().size());
    EXPECT_EQ(36, kept.GetVertexCount());

    NativeTextGenerator& lastLine = Run(font, {u"ab\ncd", Vector2f(0.0F, 18.0F)});
    EXPECT_TRUE(m_Fits);
    EXPECT_EQ(2u, lastLine.GetLines().size()) << "the cut line's record stays";
    EXPECT_EQ(16, lastLine.GetVertexCount());
    EXPECT_EQ(12.0F, lastLine.GetBounds().height);
}

TEST_F(NativeTextGeneratorTest, LongText_IsCutAtTheCharacterLimit_WithOneError)
{
    Font& font = Baked();
    LogCapture log;
    NativeTextGenerator& generator = Run(font, {std::u16string(17000, u'a'), Vector2f(0.0F, 1000.0F)});
    EXPECT_EQ(1u, log.Count("String too long for TextMeshGenerator. Cutting off characters."));
    EXPECT_EQ(65532, generator.GetVertexCount());
    EXPECT_EQ(16383u, generator.GetCursorPositions().size());
    EXPECT_EQ(163820.0F, generator.GetCursorPositions()[16382].x);

    // The limit inside a tag: its characters stop there.
    Request tagged{std::u16string(16380, u'a') + u"<material=1>b</material>"};
    tagged.richText = true;
    NativeTextGenerator& inTag = Run(font, tagged);
    EXPECT_EQ(65532, inTag.GetVertexCount());
    EXPECT_EQ(16380u * 6, Indices(inTag, 0).size());
}

TEST_F(NativeTextGeneratorTest, PixelCorrect_RoundsToThePixelGrid)
{
    Font& font = Baked();
    font.m_Tracking = 1.03F;   // advances of 10.3
    Request plain{u"ab"};
    EXPECT_FLOAT_EQ(10.3F, Run(font, plain).GetCursorPositions()[1].x);
    Request halves{u"ab"};
    halves.pixelCorrect = true;
    halves.pixelsPerPoint = 2.0F;
    NativeTextGenerator& rounded = Run(font, halves);
    EXPECT_EQ(10.5F, rounded.GetCursorPositions()[1].x);
    EXPECT_EQ(21.0F, rounded.GetCursorPositions()[2].x);
    Request noGrid = halves;
    noGrid.pixelsPerPoint = 0.0F;
    EXPECT_EQ(10.0F, Run(font, noGrid).GetCursorPositions()[1].x) << "no grid rounds to whole pixels";
}

TEST_F(NativeTextGeneratorTest, ImageQuads_TakeTheTagsFirstCharacter_AndBadAttributesKeepTheirDefaults)
{
    Font& font = Baked();
    Request request{u"a<quad width=2 height=1 x=0.25 y=0.5/>b"};
    request.richText = true;
    NativeTextGenerator& generator = Run(font, request);
    // Size 10, b = 10 - 8 = 2: from y -8 to 2 before the baseline move of 8.
    EXPECT_EQ(10.0F, Vertex(4).position.x);
    EXPECT_EQ(30.0F, Vertex(5).position.x);
    EXPECT_EQ(0.0F, Vertex(4).position.y);
    EXPECT_EQ(10.0F, Vertex(6).position.y);
    EXPECT_EQ(0.25F, Vertex(4).uv0.x);
    EXPECT_EQ(1.5F, Vertex(4).uv0.y);
    EXPECT_EQ(20.0F, generator.GetCharacterWidths()[1]);
    const int b = (int)std::u16string(u"a<quad width=2 height=1 x=0.25 y=0.5/>").size();
    EXPECT_EQ(30.0F, generator.GetCursorPositions()[b].x);
    const std::vector<uint16_t> expected = {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4,
                                            (uint16_t)(4 * b + 1), (uint16_t)(4 * b + 2), (uint16_t)(4 * b), (uint16_t)(4 * b + 2),
                                            (uint16_t)(4 * b + 3), (uint16_t)(4 * b)};
    EXPECT_EQ(expected, Indices(generator, 0));

    for (const char16_t* text : {u"<quad height=0/>", u"<quad width=nan/>", u"<quad height=inf/>", u"<quad width=-inf height=nan x=inf/>",
                                 u"<quad width=1e30 height=1e-30/>"})
    {
        Request bad{text};
        bad.richText = true;
        NativeTextGenerator& sane = Run(font, bad);
        for (int v = 0; v < sane.GetVertexCount(); ++v)
        {
            EXPECT_TRUE(std::isfinite(Vertex(v).position.x) && std::isfinite(Vertex(v).position.y)) << v;
            EXPECT_TRUE(std::isfinite(Vertex(v).uv0.x) && std::isfinite(Vertex(v).uv0.y)) << v;
        }
        const Rectf bounds = sane.GetBounds();
        EXPECT_TRUE(std::isfinite(bounds.width) && std::isfinite(bounds.height));
    }
}

TEST_F(NativeTextGeneratorTest, DynamicFont_SizesScaleAndClamp_AndKerningScalesByWholeMultiples)
{
    Font* dynamic = Dynamic(16);
    if (dynamic == nullptr)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    Font& font = *dynamic;
    const float lineHeightAt40 = 40.0F * font.m_LineSpacing / 16.0F;
    Request sized{u"<size=20>a</size>"};
    sized.richText = true;
    sized.scaleFactor = 2.0F;
    NativeTextGenerator& scaled = Run(font, sized);
    EXPECT_FLOAT_EQ(lineHeightAt40, scaled.GetCharacterLineHeights()[9]);
    EXPECT_FLOAT_EQ(font.GetCharacterAdvance('a', 40, 0), scaled.GetCharacterWidths()[9]);

    // Markup and script sizes past any range count as 500.
    const float lineHeightAt500 = 500.0F * font.m_LineSpacing / 16.0F;
    Request huge{u"<size=2000000000>a</size>"};
    huge.richText = true;
    huge.scaleFactor = 1.0e9F;
    EXPECT_FLOAT_EQ(lineHeightAt500, Run(font, huge).GetCharacterLineHeights()[17]);
    Request hugeBase{u"a"};
    hugeBase.fontSize = 2000000000;
    EXPECT_EQ(500, Run(font, hugeBase).GetBaseSize());

    const auto secondX = [&](int fontSize) {
        Request request{u"AV"};
        request.fontSize = fontSize;
        return Run(font, request).GetCursorPositions()[2].x;
    };
    const float plain32 = secondX(32), plain8 = secondX(8);
    font.m_KerningValues[Font::KerningPair('A', 'V')] = 2.0F;
    EXPECT_FLOAT_EQ(plain32 + 4.0F, secondX(32)) << "twice the font's size: twice the pair's value";
    EXPECT_FLOAT_EQ(plain8, secondX(8)) << "below the font's size: none";
}
