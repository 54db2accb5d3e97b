#include "EngineScriptingAPI/IMGUI/GUIUtility.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/IMGUI/ExitGUIException.h"
#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/IMGUI/GUIStateObjects.h"
#include "EngineScriptingAPI/IMGUI/GUITargetAttribute.h"
#include "EngineScriptingAPI/Math/Color.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Utilities/GlobalPreferences.h"

using namespace EngineScriptingAPITest;
using ZuvevEngine::GUIUtility;

namespace
{
    class GUIUtilityTest : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            InitializeIMGUIModule();
        }
        void TearDown() override
        {
            CleanupIMGUIModule();
            OverTheEngine::TearDown();
        }

        template<class E>
        static System::Exception* Make(System::Exception* inner = nullptr)
        {
            E* exception = Vu2Rid::New<E>();
            exception->m_InnerException = inner;
            return exception;
        }
    };
}

TEST_F(GUIUtilityTest, EndGUIFromException_AcceptsAnExitGUIExceptionOneLevelDeep)
{
    using ZuvevEngine::ExitGUIException;
    EXPECT_FALSE(GUIUtility::EndGUIFromException(nullptr));
    EXPECT_TRUE(GUIUtility::EndGUIFromException(Make<ExitGUIException>()));
    EXPECT_TRUE(GUIUtility::EndGUIFromException(Make<System::ArgumentException>(Make<ExitGUIException>())));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(
        Make<System::ArgumentException>(Make<System::ArgumentException>(Make<ExitGUIException>()))));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(Make<System::InvalidOperationException>()));
}

TEST_F(GUIUtilityTest, GetStateObject_KeepsOneObjectPerID_AndReplacesItForAnotherType)
{
    System::Type* list = System::Type::GetType(Vu2Rid::NewString("System.Collections.ArrayList"));
    System::Type* table = System::Type::GetType(Vu2Rid::NewString("System.Collections.Hashtable"));
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, table);
    System::Object* first = GUIUtility::GetStateObject(list, 12);
    EXPECT_EQ(first, GUIUtility::GetStateObject(list, 12));
    EXPECT_NE(first, GUIUtility::GetStateObject(list, 13));
    System::Object* other = GUIUtility::GetStateObject(table, 12);
    EXPECT_NE(first, other);
    EXPECT_EQ(other, GUIUtility::GetStateObject(table, 12));
    EXPECT_NE(first, GUIUtility::GetStateObject(list, 12)) << "the old object is gone from the table";
}

TEST_F(GUIUtilityTest, GUITargetAttrValue_IsMinusOneWithoutTheMethodOrTheAttribute_AndANullTypeRaises)
{
    System::Type* utility = System::Type::GetType(Vu2Rid::NewString("ZuvevEngine.GUIUtility"));
    ASSERT_NE(nullptr, utility);
    EXPECT_EQ(-1, ZuvevEngine::GUITargetAttribute::GetGUITargetAttrValue(utility, Vu2Rid::NewString("OnGUI")));
    EXPECT_EQ(-1, ZuvevEngine::GUITargetAttribute::GetGUITargetAttrValue(utility, Vu2Rid::NewString("CheckOnGUI")))
        << "a static method is no OnGUI";
    EXPECT_EQ(0u, MessageRaisedBy([] { ZuvevEngine::GUITargetAttribute::GetGUITargetAttrValue(nullptr, Vu2Rid::NewString("OnGUI")); })
                      .find("NullReferenceException"));
}

TEST_F(GUIUtilityTest, BeginGUI_KeepsSkinModeAndOwner_AndClearsChanged_EvenWithoutLayout)
{
    GetGUIState().m_OnGUIState.m_Changed = 1;
    GUIUtility::BeginGUI(3, 77, 0);
    EXPECT_EQ(0, GetGUIState().m_OnGUIState.m_Changed);
    EXPECT_EQ(3, GUIUtility::s_SkinMode);
    EXPECT_EQ(77, GUIUtility::s_OriginalID);
}

TEST_F(GUIUtilityTest, CheckOnGUI_OutsideOnGUI_RaisesTheArgumentException)
{
    EXPECT_EQ("ArgumentException: You can only call GUI functions from inside OnGUI.", MessageRaisedBy([] { GUIUtility::CheckOnGUI(); }));
    ObjectGUIState object;
    GetGUIState().BeginOnGUI(object);
    EXPECT_EQ("nothing", MessageRaisedBy([] { GUIUtility::CheckOnGUI(); }));
    GetGUIState().EndOnGUI();
}

TEST_F(GUIUtilityTest, TheHotControlIsSharedByAllDisplays_TheKeyboardControlIsPerDisplay)
{
    GetSpecificGUIState(0).m_MultiFrameGUIState.m_KeyboardControl = 4;
    GetSpecificGUIState(1).m_MultiFrameGUIState.m_KeyboardControl = 9;
    ASSERT_TRUE(GUIStatePushDisplayIndex(1));
    GUIUtility::set_hotControl(21);
    EXPECT_EQ(9, GUIUtility::get_keyboardControl());
    GUIStatePopDisplayIndex();
    EXPECT_EQ(21, GUIUtility::get_hotControl());
    EXPECT_EQ(4, GUIUtility::get_keyboardControl());
    GUIUtility::set_hotControl(0);
}

TEST_F(GUIUtilityTest, SystemCopyBuffer_RoundTripsThroughTheEngineCopyBuffer)
{
    GUIUtility::set_systemCopyBuffer(Vu2Rid::NewString("caf\xc3\xa9"));
    EXPECT_EQ("caf\xc3\xa9", GetCopyBuffer());
    SetCopyBuffer("from the engine");
    EXPECT_EQ("from the engine", U8(GUIUtility::get_systemCopyBuffer()));
}

TEST_F(GUIUtilityTest, GUIStateSetters_WriteTheCurrentDisplaysState)
{
    GUIState& state = GetGUIState();
    ZuvevEngine::GUI::set_enabled(false);
    ZuvevEngine::GUI::set_changed(true);
    ZuvevEngine::GUI::set_contentColor(ZuvevEngine::Color(0.5F, 0.25F, 1.0F, 1.0F));
    GUIUtility::set_mouseUsed(true);
    EXPECT_EQ(0, state.m_OnGUIState.m_Enabled);
    EXPECT_EQ(1, state.m_OnGUIState.m_Changed);
    EXPECT_EQ(ColorRGBAf(0.5F, 0.25F, 1.0F, 1.0F), state.m_OnGUIState.m_ContentColor);
    EXPECT_EQ(1, state.m_MouseUsed);
    EXPECT_FLOAT_EQ(1.0F, GUIUtility::get_pixelsPerPoint());
}
