#include "EngineScriptingAPI/IMGUI/GUIStyle.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/IMGUI/TextEditor.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

using namespace EngineScriptingAPITest;
using ScriptStyle = ZuvevEngine::GUIStyle;
using ScriptState = ZuvevEngine::GUIStyleState;

namespace
{
    class ScriptGUIStyleTest : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            InitializeIMGUIModule();
        }
        void TearDown() override
        {
            for (ScriptStyle* style : m_Styles)
                style->Finalize();
            CleanupIMGUIModule();
            OverTheEngine::TearDown();
        }

        ScriptStyle* NewStyle()
        {
            m_Styles.push_back(Vu2Rid::New<ScriptStyle>());
            return m_Styles.back();
        }

        static ::GUIStyle& Native(ScriptStyle* style) { return *static_cast<::GUIStyle*>(style->m_NativePtr); }

        std::vector<ScriptStyle*> m_Styles;
    };
}

TEST_F(ScriptGUIStyleTest, StateWrappers_AreOnePerState_WriteThroughToTheStyle_AndSettingAStateCopiesIt)
{
    ScriptStyle* style = NewStyle();
    ScriptState* normal = style->get_normal();
    EXPECT_EQ(normal, style->get_normal());
    EXPECT_NE(normal, style->get_hover());
    normal->set_textColor(ZuvevEngine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(ColorRGBAf(1, 0.5f, 0, 1), Native(style).m_Normal.m_TextColor);

    ScriptStyle* other = NewStyle();
    other->get_active()->set_textColor(ZuvevEngine::Color(0, 0, 1, 1));
    Native(other).m_Active.m_Background = PPtr<Texture2D>(1234);
    style->set_normal(other->get_active());
    EXPECT_EQ(normal, style->get_normal()) << "the wrapper stays";
    EXPECT_EQ(ColorRGBAf(0, 0, 1, 1), Native(style).m_Normal.m_TextColor);
    EXPECT_EQ(1234, Native(style).m_Normal.m_Background.GetInstanceID());

    // A state made by a script owns its record; one taken from a style does not.
    ScriptState* owned = Vu2Rid::New<ScriptState>();
    EXPECT_EQ(nullptr, owned->m_OwnerStyle);
    owned->Finalize();
    EXPECT_EQ(nullptr, owned->m_NativePtr);
    normal->Finalize();
    EXPECT_EQ(&Native(style).m_Normal, normal->m_NativePtr);

    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { style->set_hover(nullptr); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { style->set_border(nullptr); }).substr(0, 22));
}

TEST_F(ScriptGUIStyleTest, PaddingAndMarginAreApart_AndACopyIsIndependent)
{
    ScriptStyle* style = NewStyle();
    style->get_padding()->set_left(3);
    style->get_margin()->set_left(7);
    style->get_border()->set_top(2);
    style->get_overflow()->set_bottom(1);
    EXPECT_EQ((::RectOffset{ 3, 0, 0, 0 }), Native(style).m_Padding);
    EXPECT_EQ((::RectOffset{ 7, 0, 0, 0 }), Native(style).m_Margin);
    EXPECT_EQ((::RectOffset{ 0, 0, 2, 0 }), Native(style).m_Border);
    EXPECT_EQ((::RectOffset{ 0, 0, 0, 1 }), Native(style).m_Overflow);
    auto* offset = Vu2Rid::New<ZuvevEngine::RectOffset>(1, 2, 3, 4);
    style->set_margin(offset);
    EXPECT_EQ((::RectOffset{ 1, 2, 3, 4 }), Native(style).m_Margin);
    offset->Finalize();

    style->set_name(Vu2Rid::NewString("button"));
    style->set_fixedWidth(40);
    style->get_normal()->set_textColor(ZuvevEngine::Color(1, 0, 0, 1));
    m_Styles.push_back(Vu2Rid::New<ScriptStyle>(style));
    ScriptStyle* copy = m_Styles.back();
    EXPECT_NE(style->m_NativePtr, copy->m_NativePtr);
    EXPECT_EQ("button", Native(copy).m_Name);
    EXPECT_EQ(40, copy->get_fixedWidth());
    EXPECT_EQ((::RectOffset{ 1, 2, 3, 4 }), Native(copy).m_Margin);
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), Native(copy).m_Normal.m_TextColor);
    copy->set_fixedWidth(10);
    copy->get_margin()->set_left(9);
    EXPECT_EQ(40, style->get_fixedWidth());
    EXPECT_EQ(1, Native(style).m_Margin.left);
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([] { Vu2Rid::New<ScriptStyle>(static_cast<ScriptStyle*>(nullptr)); }));
}

TEST_F(ScriptGUIStyleTest, ScreenSizeRoundsUpUnlessFixed_AndHeightDependsOnWidthOnlyWhenWrappingAndNotFixed)
{
    ScriptStyle* style = NewStyle();
    style->get_padding()->set_left(3);
    style->get_padding()->set_right(4);
    EXPECT_FLOAT_EQ(18, style->CalcScreenSize(ZuvevEngine::Vector2(10.2f, 5)).x);
    style->set_fixedWidth(50);
    EXPECT_FLOAT_EQ(50, style->CalcScreenSize(ZuvevEngine::Vector2(10.2f, 5)).x);

    struct Case
    {
        float fixedHeight;
        bool wordWrap;
        ZuvevEngine::ImagePosition position;
        bool expected;
    };
    const Case cases[] = {
        { 0, true, ZuvevEngine::ImagePosition::ImageLeft, true },
        { 5, true, ZuvevEngine::ImagePosition::ImageLeft, false },
        { 0, false, ZuvevEngine::ImagePosition::ImageLeft, false },
        { 0, true, ZuvevEngine::ImagePosition::ImageOnly, false },
    };
    for (const Case& test : cases)
    {
        style->set_fixedHeight(test.fixedHeight);
        style->set_wordWrap(test.wordWrap);
        style->set_imagePosition(test.position);
        EXPECT_EQ(test.expected, style->get_isHeightDependantOnWidth()) << test.fixedHeight << " " << test.wordWrap;
    }
}

TEST_F(ScriptGUIStyleTest, LineHeight_RoundsHalvesToEven)
{
    Object* made = Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
    TimeManager* time = dynamic_cast<TimeManager*>(made);
    ASSERT_NE(nullptr, time);
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    StartTimeManagerAtZero(*time);
    TextRenderingPrivate::InitializeTextRenderingModule();
    TextRenderingPrivate::Font& font = FontTest::MakeBakedFont(u"ab", 10);
    ScriptStyle* style = NewStyle();
    Native(style).m_Font = &font;
    for (float spacing : { 12.5f, 13.5f })
    {
        font.m_LineSpacing = spacing;
        EXPECT_FLOAT_EQ(spacing == 12.5f ? 12 : 14, style->get_lineHeight());
    }
    FontTest::DestroyFont(font);
    TextRenderingPrivate::CleanupTextRenderingModule();
    SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
    DestroySingleObject(time);
}

TEST_F(ScriptGUIStyleTest, IndicesOutsideTheStyleRaise_AndAWrapperWithoutItsRecordRaisesGetRef)
{
    typedef ScriptingObjectWithIntPtrField<::GUIStyle> StyleArgument;
    ScriptStyle* style = NewStyle();
    const StyleArgument self(reinterpret_cast<ScriptingObjectPtr>(style));
    auto statePtr = Vu2Rid::InternalCall<void* (*)(StyleArgument, int)>("ZuvevEngine.GUIStyle::GetStyleStatePtr(System.Int32)");
    auto offsetPtr = Vu2Rid::InternalCall<void* (*)(StyleArgument, int)>("ZuvevEngine.GUIStyle::GetRectOffsetPtr(System.Int32)");
    auto assignState = Vu2Rid::InternalCall<void (*)(StyleArgument, int, void*)>("ZuvevEngine.GUIStyle::AssignStyleState(System.Int32,System.IntPtr)");
    auto assignOffset = Vu2Rid::InternalCall<void (*)(StyleArgument, int, void*)>("ZuvevEngine.GUIStyle::AssignRectOffset(System.Int32,System.IntPtr)");
    EXPECT_EQ(&Native(style).m_OnFocused, statePtr(self, 7));
    EXPECT_EQ(&Native(style).m_Overflow, offsetPtr(self, 3));
    ::GUIStyleState state;
    ::RectOffset offset;
    for (int index : { -1, 8 })
    {
        EXPECT_EQ("ArgumentException", MessageRaisedBy([&] { statePtr(self, index); }).substr(0, 17)) << index;
        EXPECT_EQ("ArgumentException", MessageRaisedBy([&] { assignState(self, index, &state); }).substr(0, 17)) << index;
    }
    for (int index : { -1, 4 })
    {
        EXPECT_EQ("ArgumentException", MessageRaisedBy([&] { offsetPtr(self, index); }).substr(0, 17)) << index;
        EXPECT_EQ("ArgumentException", MessageRaisedBy([&] { assignOffset(self, index, &offset); }).substr(0, 17)) << index;
    }

    ScriptStyle* released = Vu2Rid::New<ScriptStyle>();
    released->Finalize();
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([&] { released->get_name(); }));
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([&] { released->get_fixedWidth(); }));
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([&] { released->get_lineHeight(); }));
}

TEST_F(ScriptGUIStyleTest, ScriptContents_MeasureThroughTheEngine_AndThePassEndLetsGoOfTheTemporaries)
{
    Object* made = Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
    TimeManager* time = dynamic_cast<TimeManager*>(made);
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    StartTimeManagerAtZero(*time);
    TextRenderingPrivate::InitializeTextRenderingModule();
    TextRenderingPrivate::Font& font = FontTest::MakeBakedFont(u"abc", 10);
    ScriptStyle* style = NewStyle();
    Native(style).m_Font = &font;
    style->get_padding()->set_left(2);
    GUIStatePushDisplayIndex(0);
    ZuvevEngine::GUIContent* content = ZuvevEngine::GUIContent::Temp(Vu2Rid::NewString("abc"));
    EXPECT_FLOAT_EQ(30 + 2, style->CalcSize(content).x);
    EXPECT_FLOAT_EQ(2, style->CalcSize(ZuvevEngine::GUIContent::Temp(Vu2Rid::NewString(""))).x);
    ZuvevEngine::GUIContent::ClearStaticCache();
    EXPECT_EQ(nullptr, content->m_Text);
    GUIStatePopDisplayIndex();
    TextRenderingPrivate::TextMeshGenerator::Flush();
    FontTest::DestroyFont(font);
    TextRenderingPrivate::CleanupTextRenderingModule();
    SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
    DestroySingleObject(time);
}

TEST_F(ScriptGUIStyleTest, ATextEditor_StartsWithTheEmptyStyleAnEmptyContentAndNoControl)
{
    ZuvevEngine::TextEditor* editor = Vu2Rid::New<ZuvevEngine::TextEditor>();
    EXPECT_EQ(ScriptStyle::get_none(), editor->style);
    ASSERT_NE(nullptr, editor->m_Content);
    EXPECT_EQ(0, vu2rid_string_length(reinterpret_cast<Vu2RidString*>(editor->m_Content->m_Text)));
    EXPECT_EQ(-1, editor->controlID);
    EXPECT_EQ(0, editor->scrollOffset.x);
}
