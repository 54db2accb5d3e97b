#include "Runtime/Scripting/MonoScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

// Script classes that script assets describe: two of one name in different
// namespaces, in an assembly whose name the runtime reports with ".dll", and
// one in an assembly whose name it reports without.
namespace ScriptAssetTest
{
    class Hero : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Hero, ZuvevEngine::MonoBehaviour)
    };

    class GameHero : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(GameHero, ZuvevEngine::MonoBehaviour)
    };

    class Bare : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Bare, ZuvevEngine::MonoBehaviour)
    };
}

VU2RID_DESCRIBE(ScriptAssetTest::Hero) {}
VU2RID_DESCRIBE(ScriptAssetTest::GameHero) {}
VU2RID_DESCRIBE(ScriptAssetTest::Bare) {}

namespace
{
    void RegisterScriptAssetTestImages()
    {
        using namespace ScriptAssetTest;
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-ScriptTest.dll");
        Vu2Rid::RegisterClass<Hero>(image, "", "Hero");
        Vu2Rid::RegisterClass<GameHero>(image, "Game", "Hero");
        Vu2Rid::RegisterClass<Bare>(Vu2Rid::RegisterImage("Assembly-Bare"), "", "Bare");
    }

    class MonoScriptTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(RegisterScriptAssetTestImages);
            MonoManagerTest::SetUp();
            m_Manager = &MakeMonoManager({"ZuvevEngine.dll", "Assembly-ScriptTest.dll", "Assembly-Bare"});
        }
        void TearDown() override
        {
            for (int instanceID : m_Scripts)
                if (Object* script = Object::IDToPointer(instanceID))
                    DestroySingleObject(script);
            MonoManagerTest::TearDown();
        }

        MonoScript& Create(const char* nameSpace, const char* name)
        {
            ScriptingClassPtr klass = scripting_class_from_fullname("", nameSpace, name);
            EXPECT_NE(nullptr, klass);
            MonoScript* script = CreateMonoScriptFromScriptingType(klass);
            m_Scripts.push_back(script->GetInstanceID());
            return *script;
        }

        MonoManager* m_Manager = nullptr;
        std::vector<int> m_Scripts;
    };
}

TEST_F(MonoScriptTest, AnAssetMadeFromAClass_HasAZeroHashOrderZeroAndOneDllSuffix_AndIsRegistered)
{
    struct Case
    {
        const char* nameSpace;
        const char* name;
        const char* assemblyName;
        const char* fullName;
    };
    const Case cases[] = {
        {"", "Hero", "Assembly-ScriptTest.dll", "Hero"},  // reported with ".dll": kept, not doubled
        {"Game", "Hero", "Assembly-ScriptTest.dll", "Game.Hero"},
        {"", "Bare", "Assembly-Bare.dll", "Bare"},  // reported without: appended
    };
    for (const Case& c : cases)
    {
        MonoScript& script = Create(c.nameSpace, c.name);
        EXPECT_FALSE(script.GetPropertiesHash().IsValid()) << c.fullName;
        EXPECT_EQ(0, script.GetExecutionOrder()) << c.fullName;
        EXPECT_EQ(c.assemblyName, script.GetAssemblyName()) << c.fullName;
        EXPECT_EQ(c.name, script.GetScriptClassName()) << c.fullName;
        EXPECT_EQ(c.fullName, script.GetScriptFullClassName());
        EXPECT_EQ("", script.GetScript());
        EXPECT_EQ(kScriptTypeMonoBehaviourDerived, script.GetScriptType()) << c.fullName;
        EXPECT_EQ(scripting_class_from_fullname("", c.nameSpace, c.name), script.GetClass()) << c.fullName;
        EXPECT_EQ(&script, MonoScriptManager::FindRuntimeScript(script.GetClass())) << c.fullName;
    }
    EXPECT_EQ(3u, m_Manager->GetRuntimeScripts().size());
    EXPECT_EQ(nullptr, MonoScriptManager::FindRuntimeScript(ScriptingClassPtr(nullptr)));
}

TEST_F(MonoScriptTest, ALookupByName_IgnoresTheNamespace_AndTheLowestInstanceIDWins)
{
    MonoScript& first = Create("Game", "Hero");
    MonoScript& second = Create("", "Hero");
    MonoScript& lowest = first.GetInstanceID() < second.GetInstanceID() ? first : second;
    EXPECT_EQ(&lowest, MonoScriptManager::FindRuntimeScript("Hero"));
    EXPECT_EQ(nullptr, MonoScriptManager::FindRuntimeScript("Game.Hero")) << "the class name only";
    EXPECT_EQ(nullptr, MonoScriptManager::FindRuntimeScript("hero")) << "exact case";
}

TEST_F(MonoScriptTest, ALookup_DropsTheEntryOfAnUnloadedAsset)
{
    MonoScript& gone = Create("Game", "Hero");
    MonoScript& kept = Create("", "Bare");
    ScriptingClassPtr goneClass = gone.GetClass();
    DestroySingleObject(&gone);
    EXPECT_EQ(2u, m_Manager->GetRuntimeScripts().size());
    EXPECT_EQ(nullptr, MonoScriptManager::FindRuntimeScript("Hero"));
    EXPECT_EQ(1u, m_Manager->GetRuntimeScripts().size());
    EXPECT_EQ(nullptr, MonoScriptManager::FindRuntimeScript(goneClass));
    EXPECT_EQ(&kept, MonoScriptManager::FindRuntimeScript("Bare"));
}

TEST_F(MonoScriptTest, Awake_ResolvesTheClassByName_AndAMissingClassGivesAMissingScriptCache)
{
    MonoScript& script = Create("", "Hero");
    script.InitializeAndRegisterScript("", "Hero", "Game", "Assembly-ScriptTest.dll", false);
    script.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(scripting_class_from_fullname("", "Game", "Hero"), script.GetClass());

    script.InitializeAndRegisterScript("", "Villain", "", "Assembly-ScriptTest.dll", false);
    script.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(nullptr, script.GetClass());
    EXPECT_EQ(kScriptTypeScriptMissing, script.GetScriptType());

    script.MainThreadCleanup();
    EXPECT_EQ(nullptr, script.GetScriptCache());
    EXPECT_EQ(kScriptTypeNotInitialized, script.GetScriptType());
    EXPECT_TRUE(script.ShouldIgnoreInGarbageDependencyTracking());
}

TEST_F(MonoScriptTest, TypeTree_IsVersion4_WithTheNameThenTheScriptFieldsAndTheirMetaFlags)
{
    MonoScript& script = Create("", "Hero");
    TypeTree tree;
    GenerateTypeTree(script, tree, 0);
    EXPECT_EQ(4, tree.Root().GetNode()->m_Version);
    struct Field
    {
        const char* name;
        const char* type;
        int32_t metaFlag;
    };
    const Field expected[] = {
        {"m_Name", "string", -1},  // the base's field: its flags are the base's business
        {"m_ExecutionOrder", "int", 16},
        {"m_PropertiesHash", "Hash128", 16},
        {"m_ClassName", "string", 16},
        {"m_Namespace", "string", 16},
        {"m_AssemblyName", "string", 16},
        {"m_IsEditorScript", "bool", 1},
    };
    TypeTreeIterator field = tree.Root().Children();
    for (const Field& f : expected)
    {
        ASSERT_FALSE(field.IsNull()) << f.name;
        EXPECT_EQ(f.name, std::string(field.Name().c_str()));
        EXPECT_EQ(f.type, std::string(field.Type().c_str())) << f.name;
        if (f.metaFlag >= 0)
            EXPECT_EQ(f.metaFlag, field.GetNode()->m_MetaFlag & 0x1f) << f.name;
        field = field.Next();
    }
    EXPECT_TRUE(field.IsNull()) << "the text asset's text and path are not written";

    TypeTreeIterator hash = tree.Root().Children().Next().Next().Children();
    for (int i = 0; i < 16; ++i, hash = hash.Next())
    {
        ASSERT_FALSE(hash.IsNull());
        EXPECT_EQ("bytes[" + std::to_string(i) + "]", std::string(hash.Name().c_str()));
        EXPECT_EQ("UInt8", std::string(hash.Type().c_str()));
    }
}

TEST_F(MonoScriptTest, AssetsAwakenedOnTheLoadingThread_WhileTheMainThreadAwakensOthers_ShareOneCachePerClass)
{
    struct Named
    {
        const char* nameSpace;
        const char* name;
        const char* assemblyName;
    };
    const Named classes[] = {
        {"", "Hero", "Assembly-ScriptTest.dll"},
        {"Game", "Hero", "Assembly-ScriptTest.dll"},
        {"", "Bare", "Assembly-Bare"},
        {"", "Villain", "Assembly-ScriptTest.dll"},  // no such class: the shared missing-class cache
    };
    const size_t kClasses = sizeof(classes) / sizeof(classes[0]);
    const int kPerClass = 6;
    const int kRounds = 20;
    const size_t before = m_Manager->GetScriptCacheCount();
    std::vector<std::vector<MonoScript*> > byClass(kClasses);
    std::vector<MonoScript*> loadingSide, mainSide;
    for (size_t c = 0; c < kClasses; ++c)
        for (int i = 0; i < kPerClass; ++i)
        {
            MonoScript* script = static_cast<MonoScript*>(Object::Produce(115, 0, kMemBaseObject, kCreateObjectDefault));
            script->Reset();
            script->InitializeAndRegisterScript("", classes[c].name, classes[c].nameSpace, classes[c].assemblyName, false);
            m_Scripts.push_back(script->GetInstanceID());
            byClass[c].push_back(script);
            (i % 2 == 0 ? loadingSide : mainSide).push_back(script);
        }

    // Every awake drops the asset's cache and takes the shared one again, so
    // both threads keep finding, building and releasing caches of the same classes.
    std::thread loading([&] {
        ScriptingThreadPtr attached = scripting_thread_attach(scripting_domain_get());
        for (int round = 0; round < kRounds; ++round)
            for (MonoScript* script : loadingSide)
                script->AwakeFromLoadThreaded();
        scripting_thread_detach(attached);
    });
    for (int round = 0; round < kRounds; ++round)
        for (MonoScript* script : mainSide)
            script->AwakeFromLoad(kDefaultAwakeFromLoad);
    loading.join();

    for (size_t c = 0; c < kClasses; ++c)
    {
        MonoScriptCache* shared = byClass[c][0]->GetScriptCache();
        ASSERT_NE(nullptr, shared) << classes[c].name;
        for (MonoScript* script : byClass[c])
            EXPECT_EQ(shared, script->GetScriptCache()) << classes[c].nameSpace << "." << classes[c].name;
        EXPECT_EQ(1 + kPerClass, shared->RefCount()) << "the registry's reference and one per asset";
        EXPECT_EQ(shared, m_Manager->GetMonoScriptCache(shared->scriptClassId));
    }
    EXPECT_EQ(before + kClasses, m_Manager->GetScriptCacheCount());
    for (const std::vector<MonoScript*>& scripts : byClass)
        for (MonoScript* script : scripts)
            script->MainThreadCleanup();
    EXPECT_EQ(before, m_Manager->GetScriptCacheCount()) << "the last release of each class unregistered its cache";
}
