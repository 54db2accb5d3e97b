#include "Runtime/IMGUI/GUIStyle.h"

#include <gtest/gtest.h>

#include <string>

#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIUtils.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Runtime/TextRendering/Testing/FontFixture.h"

namespace
{
    // The text module over a baked font of advance 10 and lines of 12 at size 10.
    class GUIStyleMeasureTest : public FontOnRecordingDeviceTest
    {
    protected:
        void SetUp() override
        {
            FontOnRecordingDeviceTest::SetUp();
            m_Time = dynamic_cast<TimeManager*>(Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            ASSERT_NE(nullptr, m_Time);
            SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
            StartTimeManagerAtZero(*m_Time);
            TextRenderingPrivate::InitializeTextRenderingModule();
            m_Font = &Track(FontTest::MakeBakedFont(u"abcdefghijklmnopqrstuvwxyz ", 10));
            m_Font->m_LineSpacing = 12.0F;
            m_Font->m_Ascent = 8.0F;
            m_Style.m_Font = m_Font;
        }
        void TearDown() override
        {
            TextRenderingPrivate::TextMeshGenerator::Flush();
            TextRenderingPrivate::CleanupTextRenderingModule();
            for (Texture2D* texture : m_Textures)
                DestroySingleObject(texture);
            SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
            DestroySingleObject(m_Time);
            CleanupGlobalGUIState();
            FontOnRecordingDeviceTest::TearDown();
        }

        GUIContent Content(const char* text, int imageWidth = 0, int imageHeight = 0)
        {
            GUIContent content;
            content.m_Text = UTF16String(text);
            if (imageWidth > 0)
            {
                Texture2D* texture = CreateObjectFromCode<Texture2D>();
                EXPECT_TRUE(texture->InitTexture(imageWidth, imageHeight, kTexFormatRGBA32, 0, 1, 1, 0));
                m_Textures.push_back(texture);
                content.m_Image = texture;
            }
            return content;
        }

        TimeManager* m_Time = nullptr;
        TextRenderingPrivate::Font* m_Font = nullptr;
        std::vector<Texture2D*> m_Textures;
        GUIStyle m_Style;
        GUIState m_State{ 0 };
    };
}

TEST_F(GUIStyleMeasureTest, CalcSize_FixedSizesPositionsConstraintsAndEmptyContent)
{
    struct Case
    {
        const char* name;
        const char* text;
        int imageWidth, imageHeight;
        int position;
        float fixedWidth, fixedHeight;
        Vector2f constraint;
        Vector2f expected;  // padding 1, 2, 3, 4 included
    };
    const Case cases[] = {
        { "both fixed sizes: just them", "abcde", 0, 0, IMGUI::kImageLeft, 100, 40, { 0, 0 }, { 100, 40 } },
        { "a fixed width replaces only the width", "abcde", 0, 0, IMGUI::kImageLeft, 100, 0, { 0, 0 }, { 100, 12 + 7 } },
        { "a fixed height replaces only the height", "abcde", 0, 0, IMGUI::kImageLeft, 0, 40, { 0, 0 }, { 50 + 3, 40 } },
        { "text only: the image is not measured", "abcde", 20, 30, IMGUI::kTextOnly, 0, 0, { 0, 0 }, { 50 + 3, 12 + 7 } },
        { "image only: the text is not measured", "abcde", 20, 30, IMGUI::kImageOnly, 0, 0, { 0, 0 }, { 20 + 3, 30 + 7 } },
        { "a 100 x 100 image beside 50-wide text within 120 becomes 70 x 70", "abcde", 100, 100, IMGUI::kImageLeft, 0, 0, { 120, 0 },
          { 120 + 3, 70 + 7 } },
        { "an image above the text too high for the limit", "abcde", 40, 40, IMGUI::kImageAbove, 0, 0, { 0, 32 }, { 50 + 3, 32 + 7 } },
        { "empty content: the line height", "", 0, 0, IMGUI::kImageLeft, 0, 0, { 0, 0 }, { 3, 12 + 7 } },
    };
    m_Style.m_Padding = RectOffset{ 1, 2, 3, 4 };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_Style.m_ImagePosition = test.position;
        m_Style.m_FixedWidth = test.fixedWidth;
        m_Style.m_FixedHeight = test.fixedHeight;
        const Vector2f size = m_Style.CalcSizeWithConstraints(m_State, Content(test.text, test.imageWidth, test.imageHeight), test.constraint);
        EXPECT_FLOAT_EQ(test.expected.x, size.x);
        EXPECT_FLOAT_EQ(test.expected.y, size.y);
    }
}

TEST_F(GUIStyleMeasureTest, MinMaxWidth_WordWrapKeepsAtMost32_AndLineHeightCapsTheFontSizeAt500)
{
    m_Style.m_Padding = RectOffset{ 1, 2, 0, 0 };
    m_Style.m_WordWrap = true;
    float minimum = 0, maximum = 0;
    m_Style.CalcMinMaxWidth(m_State, Content("abcdefghij"), minimum, maximum);
    EXPECT_FLOAT_EQ(32 + 3, minimum);
    EXPECT_FLOAT_EQ(100 + 3, maximum);
    m_Style.CalcMinMaxWidth(m_State, Content("ab"), minimum, maximum);
    EXPECT_FLOAT_EQ(20 + 3, minimum);
    EXPECT_FLOAT_EQ(20 + 3, maximum);
    m_Style.m_WordWrap = false;
    m_Style.CalcMinMaxWidth(m_State, Content("abcdefghij"), minimum, maximum);
    EXPECT_FLOAT_EQ(100 + 3, minimum);

    EXPECT_FLOAT_EQ(12, m_Style.GetLineHeight());
    m_Style.m_FontSize = 20;
    EXPECT_FLOAT_EQ(24, m_Style.GetLineHeight());
    m_Style.m_FontSize = 500;
    EXPECT_FLOAT_EQ(600, m_Style.GetLineHeight());
    m_Style.m_FontSize = 600;
    EXPECT_FLOAT_EQ(600, m_Style.GetLineHeight()) << "as if 500";
}

TEST_F(GUIStyleMeasureTest, CursorPositionAndIndex_InvertEachOther_OnATwoLineText)
{
    m_Style.m_Padding = RectOffset{ 3, 3, 2, 2 };
    m_Style.m_ContentOffset = Vector2f(5, 1);
    const GUIContent content = Content("abc\ndef");
    const Rectf rect(10, 20, 200, 100);
    Vector2f previous(-1, -1);
    for (int index = 0; index <= 7; ++index)
    {
        SCOPED_TRACE(index);
        const Vector2f position = m_Style.GetCursorPixelPosition(m_State, rect, content, index);
        EXPECT_EQ(index, m_Style.GetCursorStringIndex(m_State, rect, content, position + Vector2f(1, 1)));
        EXPECT_TRUE(position.x != previous.x || position.y != previous.y);
        previous = position;
    }
    EXPECT_FLOAT_EQ(10 + 3 + 5, m_Style.GetCursorPixelPosition(m_State, rect, content, 0).x);
    EXPECT_FLOAT_EQ(m_Style.GetCursorPixelPosition(m_State, rect, content, 0).y + 12, m_Style.GetCursorPixelPosition(m_State, rect, content, 4).y);
}

TEST_F(GUIStyleMeasureTest, WithoutTheTextModule_EverySizePositionAndIndexIsZero)
{
    TextRendering::ITextRendering* module = TextRendering::GetITextRendering();
    TextRendering::SetITextRendering(nullptr);
    const GUIContent content = Content("abc\ndef");
    EXPECT_EQ(0, m_Style.CalcSize(m_State, content).x);
    EXPECT_EQ(0, m_Style.CalcSize(m_State, content).y);
    EXPECT_EQ(0, m_Style.CalcSize(m_State, Content("")).y);
    EXPECT_EQ(0, m_Style.CalcHeight(m_State, content, 100));
    float minimum = 1, maximum = 1;
    m_Style.CalcMinMaxWidth(m_State, content, minimum, maximum);
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(0, maximum);
    EXPECT_EQ(0, m_Style.GetLineHeight());
    EXPECT_EQ(0, m_Style.GetNumCharactersThatFitWithinWidth(content.m_Text, 100));
    EXPECT_EQ(0, m_Style.GetCursorPixelPosition(m_State, Rectf(10, 10, 100, 100), content, 3).x);
    EXPECT_EQ(0, m_Style.GetCursorStringIndex(m_State, Rectf(10, 10, 100, 100), content, Vector2f(40, 12)));
    TextRendering::SetITextRendering(module);
}

TEST(GUISelectionRects, OneLineGivesOne_ThreeLinesGiveTheFirstLinesEndABlockAndTheLastLinesStart)
{
    const Rectf content(10, 0, 100, 100);
    Rectf rects[3];
    ASSERT_EQ(1, IMGUI::GetSelectionRects(Vector2f(20, 0), Vector2f(50, 0), 12, content, rects));
    EXPECT_EQ(Rectf(20, 0, 31, 12), rects[0]);
    ASSERT_EQ(3, IMGUI::GetSelectionRects(Vector2f(20, 0), Vector2f(40, 24), 12, content, rects));
    EXPECT_EQ(Rectf(20, 0, 90, 12), rects[0]);
    EXPECT_EQ(Rectf(10, 12, 100, 12), rects[1]);
    EXPECT_EQ(Rectf(10, 24, 31, 12), rects[2]);
    EXPECT_EQ(2, IMGUI::GetSelectionRects(Vector2f(20, 0), Vector2f(10, 24), 12, content, rects)) << "the last line's start is empty";
}
