#include "Runtime/IMGUI/GUIStyle.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIUtils.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class GUIStyleTest : public SceneTest::SceneFixture
    {
    protected:
        void TearDown() override
        {
            GUIStyle::SetIconSize(Vector2f(0, 0));
            for (Texture2D* texture : m_Textures)
                DestroySingleObject(texture);
            CleanupGlobalGUIState();
            SceneTest::SceneFixture::TearDown();
        }

        // A style whose states with the given indices have a background.
        GUIStyle StyleWithBackgrounds(std::initializer_list<int> states)
        {
            GUIStyle style;
            for (int index : states)
            {
                m_Textures.push_back(CreateObjectFromCode<Texture2D>());
                style.GetStyleState(index).m_Background = m_Textures.back();
            }
            return style;
        }

        std::vector<Texture2D*> m_Textures;
        GUIState m_State{ 0 };
    };

    int IndexOf(GUIStyle& style, const GUIStyleState& chosen)
    {
        for (int i = 0; i < IMGUI::kStyleStateCount; ++i)
            if (&style.GetStyleState(i) == &chosen)
                return i;
        return -1;
    }
}

TEST_F(GUIStyleTest, StateChoice_OverOffAndOn_HoverActiveFocusAndADisabledGUI)
{
    using namespace IMGUI;
    const std::initializer_list<int> all = { kStyleNormal, kStyleHover, kStyleActive, kStyleFocused,
                                             kStyleOnNormal, kStyleOnHover, kStyleOnActive, kStyleOnFocused };
    const std::initializer_list<int> none = {};
    const std::initializer_list<int> onlyHover = { kStyleHover, kStyleOnHover };
    struct Case
    {
        const char* name;
        std::initializer_list<int> backgrounds;
        bool enabled, on, hover, active, focus;
        int expected;
    };
    const Case cases[] = {
        { "off, nothing", all, true, false, false, false, false, kStyleNormal },
        { "off, hovered", all, true, false, true, false, false, kStyleHover },
        { "off, hovered and hot", all, true, false, true, true, false, kStyleActive },
        { "off, hot but not hovered", all, true, false, false, true, false, kStyleNormal },
        { "off, focused, not hovered", all, true, false, false, false, true, kStyleFocused },
        { "off, focused and hovered", all, true, false, true, false, true, kStyleFocused },
        { "off, focused, hovered and hot", all, true, false, true, true, true, kStyleActive },
        { "off, disabled while hovered and hot", all, false, false, true, true, false, kStyleNormal },
        { "on, nothing", all, true, true, false, false, false, kStyleOnNormal },
        { "on, hovered", all, true, true, true, false, false, kStyleOnHover },
        { "on, hovered and hot", all, true, true, true, true, false, kStyleOnActive },
        { "on, focused", all, true, true, false, false, true, kStyleOnFocused },
        { "on, disabled while hovered", all, false, true, true, false, false, kStyleOnNormal },
        { "no backgrounds: off, hovered", none, true, false, true, true, true, kStyleNormal },
        { "no backgrounds: on", none, true, true, true, false, false, kStyleNormal },
        { "no backgrounds: on, disabled", none, false, true, false, false, false, kStyleNormal },
        { "only hover: focus without a focused background shows hover", onlyHover, true, false, false, false, true, kStyleHover },
        { "only hover: on, focused shows on-hover", onlyHover, true, true, false, false, true, kStyleOnHover },
        { "only hover: hot and hovered without an active background", onlyHover, true, false, true, true, false, kStyleHover },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        GUIStyle style = StyleWithBackgrounds(test.backgrounds);
        m_State.m_OnGUIState.m_Enabled = test.enabled ? 1 : 0;
        EXPECT_EQ(test.expected, IndexOf(style, style.GetGUIStyleState(m_State, test.hover, test.active, test.on, test.focus)));
    }
}

TEST_F(GUIStyleTest, ContentRects_ImagePositionsAnchorsOffsetsFittingAndTheIconSize)
{
    using namespace IMGUI;
    const Rectf content(10, 20, 100, 50);
    struct Case
    {
        const char* name;
        Vector2f image, text, iconSize;
        int position, anchor;
        Vector2f offset;
        Rectf expectedImage, expectedText;
        Vector2f expectedSize;
    };
    const Case cases[] = {
        { "image left of the text, upper left", { 20, 20 }, { 30, 10 }, { 0, 0 }, kImageLeft, 0, { 0, 0 },
          { 10, 20, 20, 20 }, { 31, 25, 30, 10 }, { 50, 20 } },
        { "image above the text, middle center", { 20, 20 }, { 30, 10 }, { 0, 0 }, kImageAbove, 4, { 0, 0 },
          { 50, 30, 20, 20 }, { 45, 50, 30, 10 }, { 30, 30 } },
        { "image only, lower right", { 20, 20 }, { 30, 10 }, { 0, 0 }, kImageOnly, 8, { 0, 0 },
          { 90, 50, 20, 20 }, { 0, 0, 0, 0 }, { 20, 20 } },
        { "text only, upper right: the image is left out", { 20, 20 }, { 30, 10 }, { 0, 0 }, kTextOnly, 2, { 0, 0 },
          { 0, 0, 0, 0 }, { 80, 20, 30, 10 }, { 30, 10 } },
        { "a content offset moves the content", { 0, 0 }, { 30, 10 }, { 0, 0 }, kTextOnly, 0, { 3, 4 },
          { 0, 0, 0, 0 }, { 13, 24, 30, 10 }, { 30, 10 } },
        { "an image too large is scaled to fit", { 200, 100 }, { 0, 0 }, { 0, 0 }, kImageLeft, 0, { 0, 0 },
          { 10, 20, 100, 50 }, { 0, 0, 0, 0 }, { 100, 50 } },
        { "the icon size replaces the image's", { 200, 100 }, { 30, 10 }, { 16, 16 }, kImageLeft, 0, { 0, 0 },
          { 10, 20, 16, 16 }, { 27, 23, 30, 10 }, { 46, 16 } },
        { "an unknown position lays nothing out", { 20, 20 }, { 30, 10 }, { 0, 0 }, 5, 0, { 0, 0 },
          { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0 } },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        GUIStyle::SetIconSize(test.iconSize);
        Rectf image, text;
        Vector2f size;
        GUIStyle::CalcContentRects(content, test.image, test.text, test.position, test.anchor, test.offset, image, text, size);
        EXPECT_EQ(test.expectedImage, image);
        EXPECT_EQ(test.expectedText, text);
        EXPECT_EQ(test.expectedSize.x, size.x);
        EXPECT_EQ(test.expectedSize.y, size.y);
    }
}

namespace
{
    // One OnGUI pass with a button at (10, 10, 50, 20), run by hand.
    class GUIButtonTest : public GUIStyleTest
    {
    protected:
        struct Result
        {
            bool clicked;
            int64_t typeAfter;
        };

        Result Pass(int type, Vector2f mouse, uint16_t character = 0)
        {
            InputEvent& event = Begin(type, mouse);
            event.character = character;
            m_State.m_OnGUIState.m_Changed = 0;
            const bool clicked = IMGUI::GUIButton(m_State, kButtonRect, m_Content, m_Style);
            const Result result{ clicked, event.type };
            End();
            return result;
        }

        // The button's control ID: the first of the pass, as in its own passes.
        int ButtonID()
        {
            Begin(IMGUI::kLayout, Vector2f(0, 0));
            const int id = m_State.GetControlID(2001146706, 0, kButtonRect);
            End();
            return id;
        }

        InputEvent& Begin(int type, Vector2f mouse)
        {
            InputEvent& event = m_State.GetCurrentEvent();
            event.type = type;
            event.mousePosition = mouse;
            m_State.BeginOnGUI(m_Object);
            m_State.m_GUIClipState.BeginOnGUI(event);
            return event;
        }

        void End()
        {
            m_State.m_GUIClipState.EndOnGUI(m_State.GetCurrentEvent());
            m_State.EndOnGUI();
        }

        const Rectf kButtonRect{ 10, 10, 50, 20 };
        ObjectGUIState m_Object;
        GUIContent m_Content;
        GUIStyle m_Style;
    };
}

TEST_F(GUIButtonTest, PressAndReleaseInside_ClicksOnceAndSetsChanged_ReleaseOutsideDoesNot)
{
    const Vector2f inside(20, 15), outside(200, 15);
    EXPECT_FALSE(Pass(IMGUI::kMouseDown, inside).clicked);
    EXPECT_EQ(ButtonID(), GetEternalGUIState().m_HotControl) << "a press inside makes the button hot";
    const Result release = Pass(IMGUI::kMouseUp, inside);
    EXPECT_TRUE(release.clicked);
    EXPECT_EQ(IMGUI::kUsed, release.typeAfter);
    EXPECT_EQ(1, m_State.m_OnGUIState.m_Changed);
    EXPECT_EQ(0, GetEternalGUIState().m_HotControl);
    EXPECT_FALSE(Pass(IMGUI::kMouseUp, inside).clicked) << "a second release without a press";

    Pass(IMGUI::kMouseDown, inside);
    const Result drag = Pass(IMGUI::kMouseDrag, outside);
    EXPECT_EQ(IMGUI::kUsed, drag.typeAfter) << "a drag while hot is used";
    const Result away = Pass(IMGUI::kMouseUp, outside);
    EXPECT_FALSE(away.clicked);
    EXPECT_EQ(IMGUI::kUsed, away.typeAfter);
    EXPECT_EQ(0, m_State.m_OnGUIState.m_Changed);
    EXPECT_EQ(0, GetEternalGUIState().m_HotControl);

    EXPECT_EQ(IMGUI::kMouseDown, Pass(IMGUI::kMouseDown, outside).typeAfter) << "a press beside the button is not its";
}

TEST_F(GUIButtonTest, SpaceClicksAFocusedButton_ReturnDoesNot_NorSpaceWithoutFocus)
{
    const Vector2f away(200, 200);
    EXPECT_FALSE(Pass(IMGUI::kKeyDown, away, ' ').clicked) << "not focused";
    m_State.m_MultiFrameGUIState.m_KeyboardControl = ButtonID();
    EXPECT_FALSE(Pass(IMGUI::kKeyDown, away, '\n').clicked);
    EXPECT_FALSE(Pass(IMGUI::kKeyDown, away, '\r').clicked);
    const Result space = Pass(IMGUI::kKeyDown, away, ' ');
    EXPECT_TRUE(space.clicked);
    EXPECT_EQ(IMGUI::kUsed, space.typeAfter);
    EXPECT_EQ(1, m_State.m_OnGUIState.m_Changed);
}

TEST(GUIContentConversion, ANullContent_LogsAndConvertsAsEmpty)
{
    GUIContent content;
    content.m_Text = UTF16String("left over");
    content.m_Image = PPtr<Texture>(42);
    LogCapture log;
    MonoGUIContentToNative(nullptr, content);
    EXPECT_TRUE(log.Contains("GUIContent is null. Use GUIContent.none."));
    EXPECT_EQ(0, content.m_Text.length);
    EXPECT_EQ(0, content.m_Tooltip.length);
    EXPECT_TRUE(content.m_Image.IsNull());
}
