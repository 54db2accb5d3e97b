#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"
#include "Runtime/TextRendering/Testing/FontFixture.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

using TextRenderingPrivate::Font;
using TextRenderingPrivate::NativeTextGenerator;
using TextRenderingPrivate::ScriptingTextGenerator;

namespace
{
    struct ScriptingTextGeneratorRequest
    {
        std::u16string text;
        Vector2f extents = Vector2f(200.0F, 100.0F);
        int fontSize = 14;
        float scaleFactor = 1.0F;
        bool bestFit = false;
        int minSize = 10, maxSize = 40;
        int verticalOverflow = 0, horizontalOverflow = 0;
        bool updateBounds = false;
        int anchor = 0;
        Vector2f pivot = Vector2f(0.0F, 1.0F);
        bool richText = false;
    };

    class ScriptingTextGeneratorTest : public FontOnRecordingDeviceTest
    {
    protected:
        void SetUp() override
        {
            FontOnRecordingDeviceTest::SetUp();
            GetGraphicsCaps().maxTextureSize = 4096;
        }
        Font* Dynamic()
        {
            if (FontTest::FacePath("DejaVu Sans").empty())
                return nullptr;
            return &Track(FontTest::MakeDynamicFont(16));
        }
        bool Generate(ScriptingTextGenerator& generator, Font& font, const ScriptingTextGeneratorRequest& r)
        {
            UTF16String text;
            text.BorrowString(reinterpret_cast<const uint16_t*>(r.text.data()), (int)r.text.size());
            return generator.GetStringRenderInfo(text, &font, ColorRGBA32(255, 255, 255, 255), r.fontSize, r.scaleFactor, 1.0F, 0, r.richText,
                                                 r.bestFit, r.minSize, r.maxSize, r.verticalOverflow, r.horizontalOverflow, r.updateBounds,
                                                 r.anchor, r.extents, r.pivot, false, false);
        }
        // Whether the text fits its extents at this pixel size, as the generator lays it out.
        static bool FitsAt(Font& font, const ScriptingTextGeneratorRequest& r, int size)
        {
            UTF16String text;
            text.BorrowString(reinterpret_cast<const uint16_t*>(r.text.data()), (int)r.text.size());
            dynamic_array<UI::UIVertex> vertices(kMemFont);
            vertices.resize_initialized(4 * r.text.size() + 4, UI::UIVertex{});
            NativeTextGenerator generator(text, font, ColorRGBA32(255, 255, 255, 255), size, 1.0F,
                                          Vector2f(r.extents.x + 0.0001F, r.extents.y + 0.0001F), false, 0, 1.0F, 0, 4, true, 1.0F, 1.0F, false,
                                          false, vertices);
            return generator.Setup() && generator.ProcessString();
        }
        static std::set<int> CachedSizes(const Font& font)
        {
            std::set<int> sizes;
            for (const Font::CharacterInfo& info : font.GetCharacterCache())
                if (info.index != ' ')
                    sizes.insert(info.size);
            return sizes;
        }
        static void ExpectSameVertices(const ScriptingTextGenerator& a, const ScriptingTextGenerator& b)
        {
            ASSERT_EQ(a.m_Vertices.size(), b.m_Vertices.size());
            for (size_t i = 0; i < a.m_Vertices.size(); ++i)
            {
                EXPECT_EQ(a.m_Vertices[i].position.x, b.m_Vertices[i].position.x) << i;
                EXPECT_EQ(a.m_Vertices[i].position.y, b.m_Vertices[i].position.y) << i;
            }
        }
    };
}

TEST_F(ScriptingTextGeneratorTest, BestFit_KeepsTheLargestSizeThatFits_OrTheSmallestCut)
{
    Font* dynamic = Dynamic();
    if (dynamic == nullptr)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    Font& font = *dynamic;
    struct Case
    {
        const char16_t* text;
        Vector2f extents;
    };
    const Case cases[] = {
        {u"Hello there, what a day", Vector2f(120.0F, 60.0F)},
        {u"abcdefghijklmnop", Vector2f(90.0F, 200.0F)},   // one long word: it shrinks until it fits its line
        {u"much too much text for so small a box", Vector2f(20.0F, 12.0F)},   // nothing fits: 10, cut
    };
    for (const Case& c : cases)
    {
        ScriptingTextGeneratorRequest request{c.text, c.extents};
        request.bestFit = true;
        int expected = 10;
        for (int size = 10; size <= 40; ++size)
            if (FitsAt(font, request, size))
                expected = size;
        ScriptingTextGenerator fitted;
        ASSERT_TRUE(Generate(fitted, font, request));
        ScriptingTextGeneratorRequest plain = request;
        plain.bestFit = false;
        plain.fontSize = expected;
        ScriptingTextGenerator reference;
        Generate(reference, font, plain);
        ExpectSameVertices(fitted, reference);
        if (c.text[0] == u'a')
        {
            EXPECT_EQ(1u, fitted.m_Lines.size()) << "the word is not broken";
            EXPECT_LT(expected, 40);
        }
    }

    // From 14 in 10..40 the search tries 14, then 27; a handful of sizes in all.
    Font& fresh = Track(FontTest::MakeDynamicFont(16));
    ScriptingTextGeneratorRequest request{u"Hello there, what a day", Vector2f(120.0F, 60.0F)};
    request.bestFit = true;
    ScriptingTextGenerator generator;
    Generate(generator, fresh, request);
    const std::set<int> tried = CachedSizes(fresh);
    EXPECT_EQ(1u, tried.count(14));
    EXPECT_EQ(1u, tried.count(27));
    EXPECT_LE(tried.size(), 7u);

    // Both overflows on: best fit is off, one generation at the given size.
    Font& once = Track(FontTest::MakeDynamicFont(16));
    request.verticalOverflow = request.horizontalOverflow = 1;
    Generate(generator, once, request);
    EXPECT_EQ(std::set<int>({14}), CachedSizes(once));
}

TEST_F(ScriptingTextGeneratorTest, SizesAndExtents_AreScaledIntoPixels_AndCapped)
{
    Font* dynamic = Dynamic();
    if (dynamic == nullptr)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    Font& font = *dynamic;
    ScriptingTextGenerator generator;
    ScriptingTextGeneratorRequest huge{u"a"};
    huge.fontSize = 600;
    huge.verticalOverflow = huge.horizontalOverflow = 1;
    Generate(generator, font, huge);
    EXPECT_EQ(std::set<int>({500}), CachedSizes(font));
    EXPECT_EQ(std::floor(font.GetCharacterAdvance('a', 500, 0) + 0.5F), generator.m_Characters[0].charWidth);

    ScriptingTextGeneratorRequest scaled{u"ab", Vector2f(100.0F, 20.0F)};
    scaled.scaleFactor = 2.0F;
    Generate(generator, font, scaled);
    EXPECT_FLOAT_EQ(200.0001F, generator.m_RectExtents.x);
    EXPECT_FLOAT_EQ(40.0001F, generator.m_RectExtents.y);
    EXPECT_EQ(std::floor(font.GetCharacterAdvance('a', 28, 0) + 0.5F), generator.m_Characters[0].charWidth) << "14 points at 2";
}

TEST_F(ScriptingTextGeneratorTest, Anchors_PlaceTheBlockAgainstThePivot_AndTallTextHangsFromTheTop)
{
    Font* dynamic = Dynamic();
    if (dynamic == nullptr)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    Font& font = *dynamic;
    ScriptingTextGenerator generator;

    // Upper left, pivot at the upper left corner: from the origin right and down.
    ScriptingTextGeneratorRequest upperLeft{u"ab"};
    Generate(generator, font, upperLeft);
    EXPECT_NEAR(0.0F, generator.m_Characters[0].cursorPos.x, 1e-3F);
    EXPECT_NEAR(0.0F, generator.m_Characters[0].cursorPos.y, 1e-3F);
    EXPECT_GT(generator.m_Characters[1].cursorPos.x, 0.0F);
    for (const UI::UIVertex& vertex : generator.m_Vertices)
        EXPECT_LE(vertex.position.y, 1e-3F);

    // Middle centre, pivot in the middle: centred on the origin.
    ScriptingTextGeneratorRequest middle{u"ab"};
    middle.anchor = 4;
    middle.pivot = Vector2f(0.5F, 0.5F);
    Generate(generator, font, middle);
    const float left = generator.m_Characters[0].cursorPos.x, right = generator.m_Characters[2].cursorPos.x;
    EXPECT_NEAR(0.0F, left + right, 1.0F);
    const float top = generator.m_Lines[0].topY, height = (float)generator.m_Lines[0].height;
    EXPECT_NEAR(0.0F, top - height * 0.5F, 1.0F);

    // A line taller than its rectangle (the base line fits, a tag's size
    // does not): the text hangs from the top.
    ScriptingTextGeneratorRequest tall{u"a<size=40>b</size>", Vector2f(200.0F, 20.0F)};
    tall.anchor = 4;
    tall.pivot = Vector2f(0.5F, 0.5F);
    tall.richText = true;
    Generate(generator, font, tall);
    ASSERT_EQ(1u, generator.m_Lines.size());
    EXPECT_NEAR(10.0F, generator.m_Lines[0].topY, 1e-3F);
    // A rectangle lower than the base line lays nothing out.
    middle.extents = Vector2f(200.0F, 5.0F);
    Generate(generator, font, middle);
    EXPECT_EQ(0, generator.GetVertexCount());

    // Vertical overflow reports the laid-out height with update bounds, else the given one.
    ScriptingTextGeneratorRequest overflow{u"a\nb\nc", Vector2f(200.0F, 10.0F)};
    overflow.verticalOverflow = 1;
    Generate(generator, font, overflow);
    EXPECT_FLOAT_EQ(10.0001F, generator.m_RectExtents.y);
    overflow.updateBounds = true;
    Generate(generator, font, overflow);
    EXPECT_EQ(3u, generator.m_Lines.size());
    EXPECT_FLOAT_EQ(3.0F * std::floor(14.0F * font.m_LineSpacing / 16.0F + 0.5F), generator.m_RectExtents.y);
}

TEST_F(ScriptingTextGeneratorTest, WithoutAFont_NothingChanges_AndTheCountsReadZero)
{
    Font* dynamic = Dynamic();
    if (dynamic == nullptr)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    ScriptingTextGenerator generator;
    Generate(generator, *dynamic, {u"abc"});
    EXPECT_EQ(16, generator.GetVertexCount());
    UTF16String text("abcd");
    EXPECT_FALSE(generator.GetStringRenderInfo(text, nullptr, ColorRGBA32(255, 255, 255, 255), 14, 1.0F, 1.0F, 0, false, false, 0, 0, 0, 0,
                                               false, 0, Vector2f(100.0F, 100.0F), Vector2f(0.0F, 0.0F), false, false));
    EXPECT_EQ(16u, generator.m_Vertices.size());
    EXPECT_EQ(0, generator.GetVertexCount());
    EXPECT_EQ(0, generator.GetLineCount());
}
