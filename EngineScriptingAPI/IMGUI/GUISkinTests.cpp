#include "EngineScriptingAPI/IMGUI/GUISkin.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/LogCapture.h"

namespace GUISkinTests
{
    // Counts the skin-changed callbacks it hears.
    class Listener : public System::Object
    {
        VU2RID_CLASS(Listener, System::Object)
    public:
        static inline int s_Heard = 0;
        void Heard() { ++s_Heard; }
    };
}
VU2RID_DESCRIBE(GUISkinTests::Listener) { VU2RID_METHOD(Heard); }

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
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration([] {
                Vu2Rid::RegisterClass<GUISkinTests::Listener>(Vu2Rid::RegisterImage("GUISkinTests.dll"), "GUISkinTests", "Listener");
            }), true);
            (void)s_Registered;
        }
        void TearDown() override
        {
            for (GUISkin* skin : m_Skins)
                if (ZuvevEngine::ObjectRef<GUISkin>(skin))
                    ZuvevEngine::Object::DestroyImmediate(skin);
            // The statics outlive the test's runtime.
            GUISkin::m_SkinChanged = nullptr;
            GUISkin::current = nullptr;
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

TEST_F(GUISkinTest, Enumerator_GoesOverTheCachedStyles_AndEveryBuiltinStyleHasItsAccessors)
{
    GUISkin* skin = NewSkin();
    ScriptStyle* extra = Named("extra");
    skin->m_CustomStyles[0] = extra;
    skin->m_StyleCache = nullptr;
    std::set<ScriptStyle*> seen;
    System::Collections::CollectionEnumerator* styles = skin->GetEnumerator();
    while (styles->MoveNext())
        seen.insert(static_cast<ScriptStyle*>(styles->get_Current()));
    EXPECT_EQ(21u, seen.size()) << "the twenty built-in styles and the custom one";
    for (ScriptStyle* style : { extra, skin->get_toggle(), skin->get_textArea(), skin->get_scrollView(), skin->get_verticalScrollbarDownButton() })
        EXPECT_EQ(1u, seen.count(style));

    const char* const names[] = { "box", "button", "toggle", "label", "textField", "textArea", "window", "horizontalSlider",
                                  "horizontalSliderThumb", "verticalSlider", "verticalSliderThumb", "horizontalScrollbar",
                                  "horizontalScrollbarThumb", "horizontalScrollbarLeftButton", "horizontalScrollbarRightButton",
                                  "verticalScrollbar", "verticalScrollbarThumb", "verticalScrollbarUpButton",
                                  "verticalScrollbarDownButton", "scrollView" };
    for (const char* name : names)
        for (const char* prefix : { "get_", "set_" })
            EXPECT_NE(nullptr, FindMethod(Vu2Rid::ClassOf<GUISkin>(), (std::string(prefix) + name).c_str())) << prefix << name;
    ScriptStyle* thumb = Named("anything");
    skin->set_horizontalSliderThumb(thumb);
    EXPECT_EQ(thumb, skin->FindStyle(Vu2Rid::NewString("HorizontalSliderThumb")));
}

TEST_F(GUISkinTest, MakeCurrent_CallsTheSkinChangedCallback_AndStyleNamesConvertThroughTheCurrentSkin)
{
    GUISkin* skin = NewSkin();
    LogCapture log;
    EXPECT_EQ(GUISkin::get_error(), ScriptStyle::op_Implicit(Vu2Rid::NewString("button"))) << "no skin is current yet";
    EXPECT_TRUE(log.Contains("GUISkin"));
    log.Clear();

    GUISkinTests::Listener::s_Heard = 0;
    skin->MakeCurrent();
    EXPECT_EQ(0, GUISkinTests::Listener::s_Heard);
    GUISkin::m_SkinChanged = Vu2Rid::NewDelegate<GUISkin::SkinChangedDelegate, &GUISkinTests::Listener::Heard>(
        Vu2Rid::New<GUISkinTests::Listener>());
    skin->MakeCurrent();
    EXPECT_EQ(1, GUISkinTests::Listener::s_Heard);
    EXPECT_EQ(skin, GUISkin::get_current());

    EXPECT_EQ(skin->get_button(), ScriptStyle::op_Implicit(Vu2Rid::NewString("Button")));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    EXPECT_EQ(GUISkin::get_error(), ScriptStyle::op_Implicit(Vu2Rid::NewString("missing"))) << "the skin's own fallback";
    EXPECT_TRUE(log.Contains("Unable to find style 'missing'"));
    ZuvevEngine::Object::DestroyImmediate(skin);
    log.Clear();
    EXPECT_EQ(GUISkin::get_error(), ScriptStyle::op_Implicit(Vu2Rid::NewString("button"))) << "a destroyed current skin";
    EXPECT_EQ(1u, log.Entries().size()) << log.Text();
}

// The cursor draws on repaint events only; both cursor draws need the
// current event (and the selection the current skin's settings).
TEST_F(GUISkinTest, CursorDraws_WithoutAnEventRaise_AndTheCursorOutsideRepaintDoesNothing)
{
    using ZuvevEngine::Event;
    ScriptStyle* style = Vu2Rid::New<ScriptStyle>();
    ZuvevEngine::GUIContent* content = ZuvevEngine::GUIContent::Temp(Vu2Rid::NewString("abc"));
    Event* saved = Event::s_Current;
    Event::s_Current = nullptr;
    EXPECT_EQ("NullReferenceException", ManagedRuntimeTest::RaisedBy([&] { style->DrawCursor(ZuvevEngine::Rect(0, 0, 50, 20), content, 1, 1); }));
    EXPECT_EQ("NullReferenceException",
              ManagedRuntimeTest::RaisedBy([&] { style->DrawWithTextSelection(ZuvevEngine::Rect(0, 0, 50, 20), content, 1, 0, 2); }));
    Event* layout = Vu2Rid::New<Event>();
    static_cast<InputEvent*>(layout->m_Ptr)->type = IMGUI::kLayout;
    Event::s_Current = layout;
    // No skin is needed to do nothing: outside OnGUI the skin would raise.
    EXPECT_EQ("nothing", ManagedRuntimeTest::RaisedBy([&] { style->DrawCursor(ZuvevEngine::Rect(0, 0, 50, 20), content, 1, 1); }));
    Event::s_Current = saved;
}

// The flash shows the cursor for the first half of each period and hides it
// for the second; a flash speed of 0 always shows it.
TEST(GUICursorFlash, ShowsTheFirstHalfOfEachPeriod_AndAlwaysAtSpeedZero)
{
    const ZuvevEngine::Color cursor(0.25F, 0.5F, 0.75F, 1.0F);
    const struct
    {
        float speed, since;
        bool shown;
    } cases[] = {
        {0.0F, 0.0F, true}, {0.0F, 0.75F, true}, {0.0F, 123.4F, true},
        {1.0F, 0.0F, true}, {1.0F, 0.25F, true}, {1.0F, 0.75F, false}, {1.0F, 1.25F, true}, {1.0F, 1.5F, false},
        {2.0F, 0.9F, true}, {2.0F, 1.1F, false}, {0.75F, 0.5F, false},
    };
    for (const auto& c : cases)
    {
        const ZuvevEngine::Color got = ZuvevEngine::CursorFlashColor(cursor, c.speed, c.since);
        EXPECT_EQ(c.shown ? 1.0F : 0.0F, got.a) << "speed " << c.speed << " at " << c.since;
        EXPECT_EQ(c.shown ? 0.75F : 0.0F, got.b) << "speed " << c.speed << " at " << c.since;
    }
}
