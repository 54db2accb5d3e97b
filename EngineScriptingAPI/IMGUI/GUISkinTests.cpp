#include "EngineScriptingAPI/IMGUI/GUISkin.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/LogCapture.h"

using namespace EngineScriptingAPITest;
using ZuvevEngine::GUISettings;
using ZuvevEngine::GUISkin;
using ScriptStyle = ZuvevEngine::GUIStyle;

namespace
{
    // Skins are script assets: a MonoManager over the engine assembly makes their engine objects.
    class GUISkinTest : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ ZuvevEngine::kAssemblyName });
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            InitializeIMGUIModule();
        }
        void TearDown() override
        {
            for (GUISkin* skin : m_Skins)
                if (ZuvevEngine::ObjectRef<GUISkin>(skin))
                    ZuvevEngine::Object::DestroyImmediate(skin);
            CleanupIMGUIModule();
            OverTheEngine::TearDown();
        }

        GUISkin* NewSkin()
        {
            m_Skins.push_back(ZuvevEngine::ScriptableObject::CreateInstance<GUISkin>());
            return m_Skins.back();
        }

        static ScriptStyle* Named(const char* name)
        {
            ScriptStyle* style = Vu2Rid::New<ScriptStyle>();
            style->set_name(Vu2Rid::NewString(name));
            return style;
        }

        static std::string NameOf(ScriptStyle* style) { return static_cast<::GUIStyle*>(style->m_NativePtr)->m_Name; }

        std::vector<GUISkin*> m_Skins;
    };
}

TEST_F(GUISkinTest, Lookups_IgnoreCase_CustomStylesWinLaterOnesFirst_NullEntriesSkipped_BuiltInsKeepTheirNames)
{
    GUISkin* skin = NewSkin();
    ASSERT_TRUE(skin->m_CustomStyles);
    EXPECT_EQ(1u, skin->m_CustomStyles.Length()) << "a new skin's one null custom entry";
    EXPECT_EQ(nullptr, skin->m_CustomStyles[0]);
    ScriptStyle* button = skin->get_button();
    ASSERT_NE(nullptr, button);
    for (const char* name : { "button", "BUTTON", "bUtToN" })
        EXPECT_EQ(button, skin->FindStyle(Vu2Rid::NewString(name))) << name;

    ScriptStyle* customLabel = Named("Label");
    ScriptStyle* first = Named("thing");
    ScriptStyle* second = Named("THING");
    Vu2Rid::ArrayOf<ScriptStyle*> custom = Vu2Rid::ArrayOf<ScriptStyle*>::New(4);
    custom[0] = customLabel;
    custom[1] = first;
    custom[2] = nullptr;
    custom[3] = second;
    skin->set_customStyles(custom);
    EXPECT_EQ(customLabel, skin->FindStyle(Vu2Rid::NewString("label")));
    EXPECT_NE(customLabel, skin->get_label()) << "the property keeps the built-in style";
    EXPECT_EQ(second, skin->FindStyle(Vu2Rid::NewString("thing")));
    EXPECT_EQ(nullptr, skin->FindStyle(Vu2Rid::NewString("missing")));

    skin->set_button(Named("Fancy"));
    EXPECT_EQ("button", NameOf(skin->get_button()));
}

TEST_F(GUISkinTest, MissingNames_WarnAndAnswerTheRedStretchingErrorStyle_EvenBeforeAnyGUIEvent_AndADestroyedSkinAnswersNull)
{
    GUISkin* skin = NewSkin();
    LogCapture log;
    ScriptStyle* error = skin->GetStyle(Vu2Rid::NewString("nothing"));
    EXPECT_EQ(GUISkin::get_error(), error);
    EXPECT_TRUE(log.Contains("Unable to find style 'nothing'"));
    const ::GUIStyle& native = *static_cast<::GUIStyle*>(error->m_NativePtr);
    EXPECT_TRUE(native.m_StretchHeight);
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), native.m_Normal.m_TextColor);

    ZuvevEngine::Object::DestroyImmediate(skin);
    EXPECT_EQ(nullptr, skin->FindStyle(Vu2Rid::NewString("button")));
    EXPECT_TRUE(log.Contains("destroyed"));
}

TEST_F(GUISkinTest, CursorFlashSpeed_IsThePlatformsForANegativeStoredValue_ElseTheStoredOne)
{
    GUISettings* settings = Vu2Rid::New<GUISettings>();
    EXPECT_FLOAT_EQ(2, settings->get_cursorFlashSpeed());
    settings->m_CursorFlashSpeed = 0.75f;
    EXPECT_FLOAT_EQ(0.75f, settings->get_cursorFlashSpeed());
    settings->m_CursorFlashSpeed = 0;
    EXPECT_FLOAT_EQ(0, settings->get_cursorFlashSpeed());
    EXPECT_FLOAT_EQ(1, settings->get_cursorColor().a);
}
