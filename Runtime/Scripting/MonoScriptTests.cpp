#include "Runtime/Scripting/MonoScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"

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
    const bool s_Queued = (TestEngineImage::Queue(), Vu2Rid::QueueImageRegistration(RegisterScriptAssetTestImages), true);

    class MonoScriptTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            (void)s_Queued;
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
