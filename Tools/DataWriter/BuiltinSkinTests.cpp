#include "Tools/DataWriter/BuiltinSkin.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/IMGUI/GUISkin.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/IMGUIUtils.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

using namespace EngineScriptingAPITest;
using ZuvevEngine::GUISkin;
using ScriptStyle = ZuvevEngine::GUIStyle;

namespace
{
    // A script component's data as the file holds it.
    struct Redirected
    {
        Object& object;
        static const char* GetTypeString() { return "MonoBehaviour"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { object.VirtualRedirectTransfer(transfer); }
    };

    ::GUIStyle& NativeOf(ScriptStyle* style) { return *static_cast<::GUIStyle*>(style->m_NativePtr); }

    // Every stored field of a style, as bytes (references as instance IDs).
    std::vector<uint8_t> StoredBytes(ScriptStyle* style) { return WriteToBytes(NativeOf(style)); }

    // The twenty built-in styles of a skin, in field order.
    std::vector<ScriptStyle*> BuiltinStyles(GUISkin& skin)
    {
        return { skin.m_box, skin.m_button, skin.m_toggle, skin.m_label, skin.m_textField, skin.m_textArea, skin.m_window,
                 skin.m_horizontalSlider, skin.m_horizontalSliderThumb, skin.m_verticalSlider, skin.m_verticalSliderThumb,
                 skin.m_horizontalScrollbar, skin.m_horizontalScrollbarThumb, skin.m_horizontalScrollbarLeftButton,
                 skin.m_horizontalScrollbarRightButton, skin.m_verticalScrollbar, skin.m_verticalScrollbarThumb,
                 skin.m_verticalScrollbarUpButton, skin.m_verticalScrollbarDownButton, skin.m_ScrollView };
    }

    // The skin's script is the engine assembly's: a script manager over it, a
    // file system and the persistent manager for the built-in resource file.
    class BuiltinSkinTest : public OverTheEngine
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
            char pattern[] = "/tmp/builtinskinXXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Folder = pattern;
            FileSystem::Start();
            InitializeAsyncReadManager();
            m_Persistent.reset(new PathNamePersistentManager(0, 2));
        }

        void TearDown() override
        {
            std::set<int> loaded;
            m_Persistent->GetLoadedInstanceIDsAtPath(kResourcePath, &loaded);
            for (int id : loaded)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            DestroyMade();
            m_Persistent.reset();
            CleanupAsyncReadManager();
            FileSystemEntry(m_Folder.c_str()).Delete(true);
            FileSystem::Shutdown();
            CleanupIMGUIModule();
            OverTheEngine::TearDown();
        }

        void DestroyMade()
        {
            for (Object* object : m_Made)
                DestroySingleObject(object);
            m_Made.clear();
        }

        BuiltinSkin::Objects MakeSkin()
        {
            BuiltinSkin::Objects objects;
            EXPECT_TRUE(BuiltinSkin::Make(m_Made, objects));
            return objects;
        }

        // The skin alone as the built-in resource file, its objects forgotten so that they load from it.
        void WriteDefaultResources()
        {
            SerializedFileWriter writer;
            ASSERT_TRUE(BuiltinSkin::AddTo(writer, m_Made));
            const std::string path = m_Folder + "/default resources";
            ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
            DestroyMade();
            m_Persistent->SetPathRemap(kResourcePath, path);
        }

        static GUISkin& SkinOf(MonoBehaviour& behaviour) { return *static_cast<GUISkin*>(behaviour.GetInstance()); }

        std::string m_Folder;
        std::unique_ptr<PathNamePersistentManager> m_Persistent;
        std::vector<Object*> m_Made;
    };
}

TEST_F(BuiltinSkinTest, TwentyStylesWithBordersAndBackgrounds_NamedAsTheSkinNamesThem)
{
    BuiltinSkin::Objects objects = MakeSkin();
    ASSERT_NE(nullptr, objects.skin);
    EXPECT_STREQ("GUISkin", objects.script->GetScriptClassName().c_str());
    GUISkin& skin = SkinOf(*objects.skin);
    const std::vector<ScriptStyle*> styles = BuiltinStyles(skin);
    int withBackground = 0;
    for (ScriptStyle* style : styles)
    {
        ASSERT_NE(nullptr, style);
        const ::GUIStyle& native = NativeOf(style);
        if (native.m_Normal.m_Background.GetInstanceID() == 0)
            continue;
        ++withBackground;
        // The nine-slice fits its texture: the borders leave a middle.
        const Texture2D* texture = native.m_Normal.m_Background;
        ASSERT_NE(nullptr, texture) << native.m_Name;
        EXPECT_LT(native.m_Border.HorizontalSize(), texture->GetDataWidth()) << native.m_Name;
        EXPECT_LT(native.m_Border.VerticalSize(), texture->GetDataHeight()) << native.m_Name;
    }
    EXPECT_EQ(14, withBackground);
    EXPECT_EQ(0u, skin.m_CustomStyles.Length());
    skin.BuildStyleCache();
    EXPECT_EQ(skin.m_button, skin.FindStyle(Vu2Rid::NewString("Button")));
    EXPECT_EQ("verticalscrollbarthumb", NativeOf(skin.m_verticalScrollbarThumb).m_Name);
    // Every texture is the design of its name: clear corners, an opaque-ish outline.
    for (int i = 0; i < BuiltinSkin::kTextureCount; ++i)
    {
        Texture2D& texture = *objects.textures[i];
        EXPECT_STREQ(BuiltinSkin::kTextures[i].name, texture.GetName());
        EXPECT_EQ(0.0f, texture.GetPixelBilinear(0, 0.0f, 0.0f).a) << texture.GetName();
        EXPECT_GT(texture.GetPixelBilinear(0, 0.5f, 0.0f).a, 0.5f) << texture.GetName();
    }
}

// Twenty styles with backgrounds, three custom styles (one with a font) and
// settings: the streamed and the type-tree-checked readers give the same
// records, and each read style has its states and font cached.
TEST_F(BuiltinSkinTest, WrittenSkin_ReadsBackEqual_StreamedAndTypeTreeChecked_StatesAndFontsCached)
{
    BuiltinSkin::Objects objects = MakeSkin();
    ASSERT_NE(nullptr, objects.skin);
    GUISkin& stored = SkinOf(*objects.skin);
    auto* font = CreateObjectFromCode<TextRenderingPrivate::Font>();
    m_Made.push_back(font);
    stored.m_CustomStyles = Vu2Rid::ArrayOf<ScriptStyle*>::New(3);
    const char* names[] = { "Title", "Small", "Warning" };
    for (int i = 0; i < 3; ++i)
    {
        stored.m_CustomStyles[i] = Vu2Rid::New<ScriptStyle>();
        NativeOf(stored.m_CustomStyles[i]).m_Name = names[i];
        NativeOf(stored.m_CustomStyles[i]).m_FontSize = 10 + i;
    }
    NativeOf(stored.m_CustomStyles[0]).m_Font = PPtr<TextRendering::Font>(font);
    NativeOf(stored.m_CustomStyles[2]).m_Normal.m_Background = PPtr<Texture2D>(objects.textures[0]);
    stored.m_Settings->m_CursorFlashSpeed = 0.75f;
    stored.m_Settings->m_DoubleClickSelectsWord = false;
    stored.m_Settings->m_SelectionColor = ZuvevEngine::Color(0.25f, 0.5f, 0.75f, 1.0f);

    Redirected storedData{*objects.skin};
    TypeTree tree;
    GenerateTypeTreeOf(storedData, tree);
    const std::vector<uint8_t> bytes = WriteToBytes(storedData);
    std::vector<ScriptStyle*> expected = BuiltinStyles(stored);
    for (int i = 0; i < 3; ++i)
        expected.push_back(stored.m_CustomStyles[i]);

    for (bool checked : { false, true })
    {
        SCOPED_TRACE(checked ? "type-tree-checked" : "streamed");
        auto* read = static_cast<MonoBehaviour*>(Object::Produce(114, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(read);
        read->SetScript(PPtr<MonoScript>(objects.script));
        Redirected readData{*read};
        LogCapture log;
        if (checked)
        {
            SafeBinaryRead reader;
            SafeReadFromBytes(reader, bytes, tree, readData);
        }
        else
        {
            EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, readData));
        }
        EXPECT_TRUE(log.Entries().empty()) << log.Text();
        ASSERT_NE(nullptr, read->GetInstance());
        GUISkin& skin = SkinOf(*read);
        ASSERT_TRUE(skin.m_CustomStyles);
        ASSERT_EQ(3u, skin.m_CustomStyles.Length());
        std::vector<ScriptStyle*> got = BuiltinStyles(skin);
        for (int i = 0; i < 3; ++i)
            got.push_back(skin.m_CustomStyles[i]);
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ASSERT_NE(nullptr, got[i]) << i;
            EXPECT_EQ(StoredBytes(expected[i]), StoredBytes(got[i])) << NativeOf(expected[i]).m_Name;
            EXPECT_EQ(&NativeOf(got[i]).m_Normal, got[i]->m_Normal->m_NativePtr) << "the normal state wraps the style's own";
            EXPECT_EQ(&NativeOf(got[i]).m_OnFocused, got[i]->m_OnFocused->m_NativePtr);
        }
        ASSERT_TRUE(skin.m_CustomStyles[0]->m_CachedFont);
        EXPECT_EQ(font->GetInstanceID(), skin.m_CustomStyles[0]->m_CachedFont.Get()->GetInstanceID());
        EXPECT_FALSE(skin.m_CustomStyles[1]->m_CachedFont);
        ASSERT_NE(nullptr, skin.m_Settings);
        EXPECT_EQ(0.75f, skin.m_Settings->get_cursorFlashSpeed());
        EXPECT_FALSE(skin.m_Settings->m_DoubleClickSelectsWord);
        EXPECT_TRUE(skin.m_Settings->m_TripleClickSelectsLine);
        EXPECT_EQ(0.75f, skin.m_Settings->m_SelectionColor.b);
    }
}

TEST_F(BuiltinSkinTest, BuiltinSkin_LoadsFromTheDefaultResources_WithItsScriptAndTextures)
{
    WriteDefaultResources();
    if (HasFatalFailure())
        return;
    BuiltinResourceManager manager;
    manager.InitializeResources();
    LogCapture log;
    // Its script first, as the player's preload of scripts would.
    ASSERT_NE(nullptr, manager.GetResource(115, "GUISkin"));
    auto* behaviour = static_cast<MonoBehaviour*>(manager.GetResource(114, "GameSkin/GameSkin.guiskin"));
    ASSERT_NE(nullptr, behaviour) << log.Text();
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    ASSERT_NE(nullptr, behaviour->GetInstance());
    EXPECT_EQ(Vu2Rid::ClassOf<GUISkin>(), behaviour->GetClass());
    EXPECT_STREQ("GameSkin", behaviour->GetName());
    GUISkin& skin = SkinOf(*behaviour);
    ASSERT_NE(nullptr, skin.m_button);
    const Texture2D* button = NativeOf(skin.m_button).m_Normal.m_Background;
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(button, manager.GetResource(28, "GameSkin/button.png"));
    EXPECT_EQ(skin.m_box, skin.FindStyle(Vu2Rid::NewString("BOX"))) << "the cache is built on load";
}

// The style's stored form, field by field, with the two alignments.
TEST_F(BuiltinSkinTest, StyleTypeTree_IsTheStoredForm)
{
    ::GUIStyle style;
    TypeTree tree;
    GenerateTypeTreeOf(style, tree);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("GUIStyle", root.Type().c_str());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"m_Name", "string"}, {"m_Normal", "GUIStyleState"}, {"m_Hover", "GUIStyleState"}, {"m_Active", "GUIStyleState"},
        {"m_Focused", "GUIStyleState"}, {"m_OnNormal", "GUIStyleState"}, {"m_OnHover", "GUIStyleState"},
        {"m_OnActive", "GUIStyleState"}, {"m_OnFocused", "GUIStyleState"}, {"m_Border", "RectOffset"},
        {"m_Margin", "RectOffset"}, {"m_Padding", "RectOffset"}, {"m_Overflow", "RectOffset"}, {"m_Font", "PPtr<Font>"},
        {"m_FontSize", "int"}, {"m_FontStyle", "int"}, {"m_Alignment", "int"}, {"m_WordWrap", "bool"}, {"m_RichText", "bool"},
        {"m_TextClipping", "int"}, {"m_ImagePosition", "int"}, {"m_ContentOffset", "Vector2f"}, {"m_FixedWidth", "float"},
        {"m_FixedHeight", "float"}, {"m_StretchWidth", "bool"}, {"m_StretchHeight", "bool"},
    };
    std::vector<std::pair<std::string, std::string>> got;
    std::vector<bool> aligned;
    for (TypeTreeIterator child = root.Children(); !child.IsNull(); child = child.Next())
    {
        got.emplace_back(child.Name().c_str(), child.Type().c_str());
        aligned.push_back((child.GetNode()->m_MetaFlag & kAlignBytesFlag) != 0);
    }
    ASSERT_EQ(expected, got);
    EXPECT_TRUE(aligned[18]) << "after m_RichText";
    EXPECT_TRUE(aligned[25]) << "after m_StretchHeight";
    const TypeTreeIterator normal = root.Children().Next();
    EXPECT_STREQ("PPtr<Texture2D>", normal.Children().Type().c_str());
    EXPECT_STREQ("m_TextColor", normal.Children().Next().Name().c_str());
    const TypeTreeIterator border = normal.Next().Next().Next().Next().Next().Next().Next().Next();
    std::vector<std::string> sides;
    for (TypeTreeIterator side = border.Children(); !side.IsNull(); side = side.Next())
        sides.push_back(side.Name().c_str());
    EXPECT_EQ((std::vector<std::string>{ "m_Left", "m_Right", "m_Top", "m_Bottom" }), sides);
}

// The run-time default skin: loaded from the built-in resources once, the
// same script object whatever the skin mode, and what a pass starts with.
TEST_F(BuiltinSkinTest, DefaultSkin_IsTheBuiltinSkin_ForEverySkinMode_AndEveryPassStartsWithIt)
{
    WriteDefaultResources();
    if (HasFatalFailure())
        return;
    GetBuiltinResourceManager().InitializeResources();
    LogCapture log;
    MonoBehaviour* builtin = GetBuiltinSkin(0);
    ASSERT_NE(nullptr, builtin) << log.Text();
    EXPECT_EQ(builtin, GetBuiltinSkin(0));
    EXPECT_EQ(nullptr, GetBuiltinSkin(1)) << "only entry 0 is filled";
    EXPECT_EQ(nullptr, GetBuiltinSkin(-1));
    EXPECT_EQ(nullptr, GetBuiltinSkin(3));
    auto* skin = static_cast<GUISkin*>(builtin->GetInstance());
    ASSERT_NE(nullptr, skin);
    for (int mode : { 0, 1, -7, 1000 })
    {
        ZuvevEngine::GUIUtility::s_SkinMode = mode;
        EXPECT_EQ(skin, ZuvevEngine::GUIUtility::GetDefaultSkin()) << mode;
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Text();

    // A destroyed or null skin set is the default one, made current.
    GUISkin* own = ZuvevEngine::ScriptableObject::CreateInstance<GUISkin>();
    ASSERT_EQ("nothing", ManagedRuntimeTest::MessageRaisedBy([&] { ZuvevEngine::GUI::DoSetSkin(own); }));
    EXPECT_EQ(own, ZuvevEngine::GUI::currentSkin);
    EXPECT_EQ(own, GUISkin::get_current());
    ZuvevEngine::Object::DestroyImmediate(own);
    ZuvevEngine::GUI::DoSetSkin(own);
    EXPECT_EQ(skin, ZuvevEngine::GUI::currentSkin);
    EXPECT_EQ(skin, GUISkin::get_current());
    own = ZuvevEngine::ScriptableObject::CreateInstance<GUISkin>();
    ZuvevEngine::GUI::DoSetSkin(own);
    ASSERT_EQ("nothing", ManagedRuntimeTest::MessageRaisedBy([] { ZuvevEngine::GUIUtility::BeginGUI(0, 0, 0); }));
    EXPECT_EQ(skin, ZuvevEngine::GUI::currentSkin) << "a pass starts with the default skin";
    ZuvevEngine::Object::DestroyImmediate(own);

    // Outside OnGUI the skin and the skin's button are not there to use.
    for (const auto& call : std::vector<void (*)()>{
             [] { ZuvevEngine::GUI::get_skin(); },
             [] { ZuvevEngine::GUI::set_skin(nullptr); },
             [] { ZuvevEngine::GUI::Button(ZuvevEngine::Rect(0, 0, 10, 10), Vu2Rid::NewString("Go")); },
         })
        EXPECT_EQ("ArgumentException", ManagedRuntimeTest::RaisedBy(call));
    GetBuiltinResourceManager().DestroyAllResources();
}
