// Script components in files of the data writer, read by the serialized
// file's reader (which reader each gets, per script), and the reference walks
// of cloning and of the unused-asset collection over script fields.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Runtime/Misc/AssetUnloadingTestSupport.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ScopedLocalIDTable.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace ComponentFiles
{
    class Hero : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Hero, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Health;
        System::String* m_Title;
    };
    // The hero of a later build: one field more, in the middle.
    class HeroPlus : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(HeroPlus, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Health;
        int32_t m_Medals;
        System::String* m_Title;
    };
    // The hero of a later build: one field more, at the end, with a default.
    class HeroGained : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(HeroGained, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Health;
        System::String* m_Title;
        int32_t m_Medals;
        void Ctor() { m_Medals = 3; }
    };
    // Numbers only, and a later build with one more at the end: the streamed
    // queues move all three as one run of words.
    class Rank : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Rank, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Level;
        float m_Score;
    };
    class RankGained : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(RankGained, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Level;
        float m_Score;
        int32_t m_Stars;
        void Ctor() { m_Stars = 2; }
    };
    // A script whose fields reference engine objects.
    class Pointer : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Pointer, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Near;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Asset;
        int32_t m_Value;
    };
    // A script whose field references another script component.
    class Link : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Link, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::MonoBehaviour> m_Other;
        int32_t m_Value;
    };
}
VU2RID_DESCRIBE(ComponentFiles::Hero)
{
    VU2RID_FIELD(m_Health);
    VU2RID_FIELD(m_Title);
}
VU2RID_DESCRIBE(ComponentFiles::HeroPlus)
{
    VU2RID_FIELD(m_Health);
    VU2RID_FIELD(m_Medals);
    VU2RID_FIELD(m_Title);
}
VU2RID_DESCRIBE(ComponentFiles::HeroGained)
{
    VU2RID_FIELD(m_Health);
    VU2RID_FIELD(m_Title);
    VU2RID_FIELD(m_Medals);
    VU2RID_CONSTRUCTOR(Ctor);
}
VU2RID_DESCRIBE(ComponentFiles::Rank)
{
    VU2RID_FIELD(m_Level);
    VU2RID_FIELD(m_Score);
}
VU2RID_DESCRIBE(ComponentFiles::RankGained)
{
    VU2RID_FIELD(m_Level);
    VU2RID_FIELD(m_Score);
    VU2RID_FIELD(m_Stars);
    VU2RID_CONSTRUCTOR(Ctor);
}
VU2RID_DESCRIBE(ComponentFiles::Pointer)
{
    VU2RID_FIELD(m_Near);
    VU2RID_FIELD(m_Asset);
    VU2RID_FIELD(m_Value);
}
VU2RID_DESCRIBE(ComponentFiles::Link)
{
    VU2RID_FIELD(m_Other);
    VU2RID_FIELD(m_Value);
}

using namespace AssetUnloadingTest;

namespace
{
    void RegisterComponentFilesImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-ComponentFiles.dll");
        Vu2Rid::RegisterClass<ComponentFiles::Hero>(image, "Game", "Hero");
        Vu2Rid::RegisterClass<ComponentFiles::HeroPlus>(image, "Game", "HeroPlus");
        Vu2Rid::RegisterClass<ComponentFiles::HeroGained>(image, "Game", "HeroGained");
        Vu2Rid::RegisterClass<ComponentFiles::Rank>(image, "Game", "Rank");
        Vu2Rid::RegisterClass<ComponentFiles::RankGained>(image, "Game", "RankGained");
        Vu2Rid::RegisterClass<ComponentFiles::Pointer>(image, "Game", "Pointer");
        Vu2Rid::RegisterClass<ComponentFiles::Link>(image, "Game", "Link");
    }

    class ScriptComponentFileTest : public Fixture
    {
    protected:
        void SetUp() override
        {
            // Queued here, not while statics are made: the classes derive from
            // the engine assembly's, which must be queued (when linked) first.
            static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterComponentFilesImage), true);
            (void)s_Queued;
            Fixture::SetUp();
            Vu2Rid::StartRuntimeForTests();
            MonoManager& manager = Make<MonoManager>(116);
            manager.SetAssemblyNames({"ZuvevEngine.dll", "Assembly-ComponentFiles.dll"});
            manager.AwakeFromLoad(kDefaultAwakeFromLoad);
        }

        MonoScript& Script(const char* className)
        {
            MonoScript* script = CreateMonoScriptFromScriptingType(scripting_class_from_fullname("", "Game", className));
            EXPECT_NE(nullptr, script) << className;
            if (script != nullptr)
                m_Objects.push_back(script->GetInstanceID());
            return *script;
        }

        // A script component without game object, as a loader produces it, with the script when given.
        MonoBehaviour& Produced(MonoScript* script = nullptr)
        {
            MonoBehaviour& behaviour = Make<MonoBehaviour>(kMonoBehaviour);
            if (script != nullptr)
                behaviour.SetScript(PPtr<MonoScript>(script));
            return behaviour;
        }

        template<class T>
        static T& FieldsOf(MonoBehaviour& behaviour) { return *static_cast<T*>(behaviour.GetInstance()); }

        // The current wrapper of an engine object, as a reference field's value.
        static ZuvevEngine::Object* WrapperOf(Object& object)
        {
            return static_cast<ZuvevEngine::Object*>(Scripting::ScriptingWrapperFor(&object));
        }
    };

    // Counts the script bindings a read asks for and passes them on to the script layer's.
    int s_Bindings = 0;
    BehaviourScriptBindingFunction* s_ScriptLayerBinding = nullptr;
    void CountingBinding(Object& behaviour, int scriptInstanceID, Object* script)
    {
        ++s_Bindings;
        s_ScriptLayerBinding(behaviour, scriptInstanceID, script);
    }

    std::string Text(System::String* text)
    {
        return text != nullptr ? std::string(scripting_cpp_string_for(text).c_str()) : std::string("<null>");
    }
}

// A reader of a script component compares the stored tree with the tree of
// a component with the script the stored data names: the same script reads streamed, one
// with a field more checked (didTypeTreeChange tells which), in both byte
// orders; the stored fields land by name either way.
TEST_F(ScriptComponentFileTest, Level_UnchangedScriptReadsStreamed_AddedFieldReadsChecked_InBothByteOrders)
{
    MonoScript& hero = Script("Hero");
    MonoScript& plus = Script("HeroPlus");
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        MonoBehaviour& written = Produced(&hero);
        FieldsOf<ComponentFiles::Hero>(written).m_Health = 40;
        FieldsOf<ComponentFiles::Hero>(written).m_Title = scripting_string_new("Knight");
        SerializedFileWriter writer(15, bigEndian);
        writer.AddObject(hero, 1);
        writer.AddObject(written, 2);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));

        const struct { const char* what; MonoScript* script; bool changed; } cases[] = {
            {"the same script", &hero, false},
            {"a field added", &plus, true},
            {"the same script again", &hero, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            ScopedLocalIDTable table(std::map<int64_t, int>{{1, c.script->GetInstanceID()}});
            MonoBehaviour& read = Produced(c.script);
            LogCapture log;
            bool changed = !c.changed;
            file->ReadObject(2, kCreateObjectDefault, true, nullptr, &changed, read);
            EXPECT_EQ(c.changed, changed);
            EXPECT_TRUE(log.Entries().empty()) << log.Text();
            ASSERT_NE(nullptr, read.GetInstance());
            if (c.script == &hero)
            {
                EXPECT_EQ(40, FieldsOf<ComponentFiles::Hero>(read).m_Health);
                EXPECT_EQ("Knight", Text(FieldsOf<ComponentFiles::Hero>(read).m_Title));
            }
            else
            {
                EXPECT_EQ(40, FieldsOf<ComponentFiles::HeroPlus>(read).m_Health);
                EXPECT_EQ(0, FieldsOf<ComponentFiles::HeroPlus>(read).m_Medals);
                EXPECT_EQ("Knight", Text(FieldsOf<ComponentFiles::HeroPlus>(read).m_Title));
            }
        }

        // A component without its script yet, as a level load produces it, gets the stored script before the
        // choice: the unchanged script reads streamed. The answer is kept per script: the second component reads
        // streamed without being given the script first. A fresh file has no answers yet.
        SerializedFilePtr fresh;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, fresh));
        s_Bindings = 0;
        s_ScriptLayerBinding = GetBehaviourScriptBindingFunction();
        ASSERT_NE(nullptr, s_ScriptLayerBinding);
        SetBehaviourScriptBindingFunction(&CountingBinding);
        for (int i = 0; i < 2; ++i)
        {
            ScopedLocalIDTable table(std::map<int64_t, int>{{1, hero.GetInstanceID()}});
            MonoBehaviour& bare = Produced();
            bool changed = true;
            fresh->ReadObject(2, kCreateObjectDefault, true, nullptr, &changed, bare);
            EXPECT_FALSE(changed) << i;
            EXPECT_EQ(hero.GetInstanceID(), bare.GetScript().GetInstanceID());
            ASSERT_NE(nullptr, bare.GetInstance());
            EXPECT_EQ(40, FieldsOf<ComponentFiles::Hero>(bare).m_Health);
            EXPECT_EQ("Knight", Text(FieldsOf<ComponentFiles::Hero>(bare).m_Title));
        }
        SetBehaviourScriptBindingFunction(s_ScriptLayerBinding);
        EXPECT_EQ(1, s_Bindings);

        // A stored script that resolves to nothing, or to an object that is no script, keeps the checked reader:
        // the component is left without script and its fields unread, with the size mismatch reported.
        Texture3D& texture = Make<Texture3D>(kTextureAsset, true);
        for (int target : {0, texture.GetInstanceID()})
        {
            SCOPED_TRACE(target == 0 ? "unresolved" : "not a script");
            ScopedLocalIDTable table(std::map<int64_t, int>{{1, target}});
            MonoBehaviour& bare = Produced();
            LogCapture log;
            bool changed = false;
            file->ReadObject(2, kCreateObjectDefault, true, nullptr, &changed, bare);
            EXPECT_TRUE(changed);
            EXPECT_EQ(nullptr, bare.GetInstance());
        }
    }
}

// Before version 13 every script component shares class 114's type, whose
// tree is the first one written; each script still gets its own answer,
// whichever is read first.
TEST_F(ScriptComponentFileTest, Version12Level_ScriptsSharingClass114EachGetTheirOwnAnswer)
{
    MonoScript& hero = Script("Hero");
    MonoScript& plus = Script("HeroPlus");
    for (bool plusFirst : {false, true})
    {
        SCOPED_TRACE(plusFirst ? "the added field read first" : "the same script read first");
        MonoBehaviour& first = Produced(&hero);
        MonoBehaviour& second = Produced(&hero);
        FieldsOf<ComponentFiles::Hero>(first).m_Health = 1;
        FieldsOf<ComponentFiles::Hero>(second).m_Health = 2;
        SerializedFileWriter writer(12);
        writer.AddObject(hero, 1);
        writer.AddObject(first, 2);
        writer.AddObject(second, 3);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));

        MonoScript* order[2] = {&hero, &plus};
        if (plusFirst)
            std::swap(order[0], order[1]);
        for (int i = 0; i < 2; ++i)
        {
            ScopedLocalIDTable table(std::map<int64_t, int>{{1, order[i]->GetInstanceID()}});
            MonoBehaviour& read = Produced(order[i]);
            bool changed = false;
            file->ReadObject(2 + i, kCreateObjectDefault, true, nullptr, &changed, read);
            EXPECT_EQ(order[i] == &plus, changed) << i;
            ASSERT_NE(nullptr, read.GetInstance());
            const int health = order[i] == &plus ? FieldsOf<ComponentFiles::HeroPlus>(read).m_Health
                                                 : FieldsOf<ComponentFiles::Hero>(read).m_Health;
            EXPECT_EQ(1 + i, health);
        }
    }
}

// In a file without type trees, the stored data of a script that has since
// gained a field ends where that field would start: the streamed reader stops
// there, the field keeps its default and the size message names the script,
// for the file's last object and for one followed by others alike.
TEST_F(ScriptComponentFileTest, StreamedRead_AScriptThatGainedAField_KeepsItsDefaultAndNamesTheScript)
{
    using ComponentFiles::Hero;
    using ComponentFiles::HeroGained;
    using ComponentFiles::Rank;
    using ComponentFiles::RankGained;
    const struct
    {
        const char* what;
        const char* written;
        const char* read;
        void (*fill)(MonoBehaviour&, int value);
        void (*expect)(MonoBehaviour&, int value);
        const char* message;
    } cases[] = {
        {"after a string", "Hero", "HeroGained",
         [](MonoBehaviour& b, int value) {
             FieldsOf<Hero>(b).m_Health = value;
             FieldsOf<Hero>(b).m_Title = scripting_string_new("Knight");
         },
         [](MonoBehaviour& b, int value) {
             EXPECT_EQ(value, FieldsOf<HeroGained>(b).m_Health);
             EXPECT_EQ("Knight", Text(FieldsOf<HeroGained>(b).m_Title));
             EXPECT_EQ(3, FieldsOf<HeroGained>(b).m_Medals);
         },
         "A script behaviour (probably Game.HeroGained?) has a different serialization layout when loading. (Read 52 bytes but expected 48 bytes)"},
        {"in a run of numbers", "Rank", "RankGained",
         [](MonoBehaviour& b, int value) {
             FieldsOf<Rank>(b).m_Level = value;
             FieldsOf<Rank>(b).m_Score = 0.5f;
         },
         [](MonoBehaviour& b, int value) {
             EXPECT_EQ(value, FieldsOf<RankGained>(b).m_Level);
             EXPECT_EQ(0.5f, FieldsOf<RankGained>(b).m_Score);
             EXPECT_EQ(2, FieldsOf<RankGained>(b).m_Stars);
         },
         "A script behaviour (probably Game.RankGained?) has a different serialization layout when loading. (Read 44 bytes but expected 40 bytes)"},
    };
    for (const auto& c : cases)
        for (bool bigEndian : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (bigEndian ? ", big-endian" : ", little-endian"));
            MonoScript& written = Script(c.written);
            MonoScript& gained = Script(c.read);
            SerializedFileWriter writer(15, bigEndian);
            writer.SetTypeTrees(false);
            writer.AddObject(written, 1);
            for (int64_t id : {2, 3})
            {
                MonoBehaviour& behaviour = Produced(&written);
                c.fill(behaviour, (int)id * 10);
                writer.AddObject(behaviour, id);
            }
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
            SerializedFilePtr file;
            ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
            ASSERT_LT(file->GetObjects().find(2)->second.byteStart, file->GetObjects().find(3)->second.byteStart);

            for (int64_t id : {2, 3})
            {
                SCOPED_TRACE(id == 3 ? "the last object" : "an object in the middle");
                ScopedLocalIDTable table(std::map<int64_t, int>{{1, gained.GetInstanceID()}});
                MonoBehaviour& read = Produced(&gained);
                LogCapture log;
                file->ReadObject(id, kCreateObjectDefault, true, nullptr, nullptr, read);
                ASSERT_NE(nullptr, read.GetInstance());
                c.expect(read, (int)id * 10);
                EXPECT_FALSE(log.Contains("corrupted")) << log.Text();
                EXPECT_EQ(1u, log.Count(c.message)) << log.Text();
            }
        }
}

// Two script components of one file that reference each other, each read
// into a component produced without its script (as a load produces them):
// whichever is read first, and on either thread's path, each field holds the
// other's script object, the one its own read fills.
TEST_F(ScriptComponentFileTest, References_BetweenScriptComponentsOfAFile_ResolveWhicheverIsReadFirst)
{
    MonoScript& link = Script("Link");
    MonoBehaviour& first = Produced(&link);
    MonoBehaviour& second = Produced(&link);
    FieldsOf<ComponentFiles::Link>(first).m_Other = static_cast<ZuvevEngine::MonoBehaviour*>(second.GetInstance());
    FieldsOf<ComponentFiles::Link>(first).m_Value = 1;
    FieldsOf<ComponentFiles::Link>(second).m_Other = static_cast<ZuvevEngine::MonoBehaviour*>(first.GetInstance());
    FieldsOf<ComponentFiles::Link>(second).m_Value = 2;
    SerializedFileWriter writer(15);
    writer.AddObject(first, 2);
    writer.AddObject(second, 3);
    writer.AddObject(link, 4);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();

    const struct { const char* what; int64_t order[2]; ObjectCreationMode mode; } cases[] = {
        {"in file order", {2, 3}, kCreateObjectDefault},
        {"the later one first", {3, 2}, kCreateObjectDefault},
        {"in file order, threaded", {2, 3}, kCreateObjectFromNonMainThread},
        {"the later one first, threaded", {3, 2}, kCreateObjectFromNonMainThread},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        MonoBehaviour* read[2] = {&Produced(), &Produced()};
        ScopedLocalIDTable table(std::map<int64_t, int>{{2, read[0]->GetInstanceID()}, {3, read[1]->GetInstanceID()}, {4, link.GetInstanceID()}});
        LogCapture log;
        for (int64_t pathID : c.order)
            file->ReadObject(pathID, c.mode, true, nullptr, nullptr, *read[pathID - 2]);
        EXPECT_TRUE(log.Entries().empty()) << log.Text();
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i);
            ASSERT_NE(nullptr, read[i]->GetInstance());
            const ComponentFiles::Link& fields = FieldsOf<ComponentFiles::Link>(*read[i]);
            EXPECT_EQ(i + 1, fields.m_Value);
            EXPECT_EQ(read[1 - i]->GetInstance(), static_cast<ScriptingObjectPtr>(fields.m_Other.Get()));
        }
    }
}

// Cloning remaps the references of script fields: into the copied hierarchy
// the copy's object, outside it the same asset.
TEST_F(ScriptComponentFileTest, Clone_ScriptFieldsReferenceTheClonedObjectAndTheSameAsset)
{
    MonoScript& pointer = Script("Pointer");
    Texture3D& texture = Make<Texture3D>(kTextureAsset, true);
    Zuvev::GameObject& root = MakeGameObject("Root");
    Zuvev::GameObject& child = MakeGameObject("Child", &root.GetComponentTransform());
    MonoBehaviour& behaviour = AddComponent<MonoBehaviour>(root, kMonoBehaviour);
    behaviour.SetScript(PPtr<MonoScript>(&pointer));
    ASSERT_NE(nullptr, behaviour.GetInstance());
    FieldsOf<ComponentFiles::Pointer>(behaviour).m_Near = WrapperOf(child);
    FieldsOf<ComponentFiles::Pointer>(behaviour).m_Asset = WrapperOf(texture);
    FieldsOf<ComponentFiles::Pointer>(behaviour).m_Value = 5;

    Object* cloned = CloneObject(root);
    ASSERT_NE(nullptr, cloned);
    m_Objects.push_back(cloned->GetInstanceID());
    Zuvev::GameObject& copy = *static_cast<Zuvev::GameObject*>(cloned);
    ASSERT_EQ(1, copy.GetComponentTransform().GetChildrenCount());
    Zuvev::GameObject& copyChild = copy.GetComponentTransform().GetChild(0).GetGameObject();
    m_Objects.push_back(copyChild.GetInstanceID());
    MonoBehaviour* copyBehaviour = static_cast<MonoBehaviour*>(copy.QueryComponentImplementation(kMonoBehaviour));
    ASSERT_NE(nullptr, copyBehaviour);
    ASSERT_NE(nullptr, copyBehaviour->GetInstance());
    ComponentFiles::Pointer& fields = FieldsOf<ComponentFiles::Pointer>(*copyBehaviour);
    EXPECT_EQ(5, fields.m_Value);
    EXPECT_EQ(copyChild.GetInstanceID(), fields.m_Near.Get() != nullptr ? fields.m_Near.Get()->m_InstanceID : 0);
    EXPECT_EQ(texture.GetInstanceID(), fields.m_Asset.Get() != nullptr ? fields.m_Asset.Get()->m_InstanceID : 0);
    ComponentFiles::Pointer& source = FieldsOf<ComponentFiles::Pointer>(behaviour);
    EXPECT_EQ(child.GetInstanceID(), source.m_Near->m_InstanceID) << "the source is untouched";
}

// Without script references the collection still walks the stored script
// fields of live script components: an asset only such a field references
// stays, and goes once the field is null.
TEST_F(ScriptComponentFileTest, UnusedAssets_AnAssetOnlyAScriptFieldReferencesStaysUntilTheFieldIsNull)
{
    MonoScript& pointer = Script("Pointer");
    Texture3D& texture = Make<Texture3D>(kTextureAsset, true);
    const int textureID = texture.GetInstanceID();
    MonoBehaviour& behaviour = AddComponent<MonoBehaviour>(MakeGameObject("Holder"), kMonoBehaviour);
    behaviour.SetScript(PPtr<MonoScript>(&pointer));
    ASSERT_NE(nullptr, behaviour.GetInstance());
    FieldsOf<ComponentFiles::Pointer>(behaviour).m_Asset = WrapperOf(texture);

    {
        LogCapture log;
        GarbageCollectSharedAssets(false);
    }
    EXPECT_TRUE(IsAlive(textureID));

    FieldsOf<ComponentFiles::Pointer>(behaviour).m_Asset = nullptr;
    {
        LogCapture log;
        GarbageCollectSharedAssets(false);
    }
    EXPECT_FALSE(IsAlive(textureID));
}
