#include "Runtime/Scripting/ScriptableObjectCreation.h"

#include <gtest/gtest.h>

#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptUtilityTestClasses.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class ScriptableObjectCreationTest : public ScriptUtilityTest
    {
    protected:
        void TearDown() override
        {
            for (int id : m_Made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            ScriptUtilityTest::TearDown();
        }
        // The engine object behind a script object, destroyed with the fixture.
        MonoBehaviour* Native(ScriptingObjectPtr object)
        {
            auto* behaviour = static_cast<MonoBehaviour*>(Scripting::GetCachedPtrFromScriptingWrapper(object));
            if (behaviour != nullptr)
                m_Made.push_back(behaviour->GetInstanceID());
            return behaviour;
        }
        MonoScript& Script(ScriptingClassPtr klass)
        {
            MonoScript* script = CreateMonoScriptFromScriptingType(klass);
            m_Made.push_back(script->GetInstanceID());
            return *script;
        }
        std::vector<int> m_Made;
    };
}

TEST_F(ScriptableObjectCreationTest, ByType_MakesAnAssetWithoutGameObject_AndAppliesDefaultsOnlyWhenAsked)
{
    ScriptingClassPtr settings = ScriptClass("Game", "Settings");
    ScriptingObjectPtr withDefaults = Scripting::CreateScriptableObjectWithType(TypeOf(settings), true);
    ASSERT_NE(nullptr, withDefaults);
    EXPECT_EQ(settings, scripting_object_get_class(withDefaults));
    MonoBehaviour* native = Native(withDefaults);
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(nullptr, native->GetGameObjectPtr());
    EXPECT_EQ(native->GetInstanceID(), Scripting::GetInstanceIDFromScriptingWrapper(withDefaults));
    EXPECT_EQ(std::vector<std::string>{".Settings.Awake"}, ScriptTrace()) << "defaults applied: woken";

    ScriptTrace().clear();
    ScriptingObjectPtr plain = Scripting::CreateScriptableObjectWithType(TypeOf(settings), false);
    ASSERT_NE(nullptr, Native(plain));
    EXPECT_TRUE(ScriptTrace().empty());
    EXPECT_EQ(nullptr, Scripting::CreateScriptableObjectWithType(nullptr, true));
}

TEST_F(ScriptableObjectCreationTest, ByName_UsesTheScriptAsset_AndEachRefusalHasItsText)
{
    Script(ScriptClass("Game", "Settings"));
    ScriptingObjectPtr made = Scripting::CreateScriptableObject("Settings");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(ScriptClass("Game", "Settings"), scripting_object_get_class(made));
    EXPECT_NE(nullptr, Native(made));

    Script(ScriptClass("", "Mute"));
    MonoScript& ghost = Script(ScriptClass("", "Bare"));
    ghost.InitializeAndRegisterScript("", "Ghost", "", UtilityTest::kAssembly, false);
    ghost.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(nullptr, ghost.GetClass());

    struct Case
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"Nowhere", "Instance of Nowhere couldn't be created because there is no script with that name."},
        {"Mute", "Instance of Mute couldn't be created. The the script class needs to derive from ScriptableObject."},
        {"Ghost", "Instance of Ghost couldn't be created. All script needs to successfully compile first!"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(nullptr, Scripting::CreateScriptableObject(c.name)) << c.name;
        EXPECT_TRUE(log.Contains(c.text)) << c.name << ": " << log.Text();
    }
}

TEST_F(ScriptableObjectCreationTest, AnAssetThatDestroysItselfInAwake_GivesNull_ByTypeAndByName)
{
    ScriptingClassPtr klass = ScriptClass("", "SelfDestroying");
    Script(klass);
    EXPECT_EQ(nullptr, Scripting::CreateScriptableObjectWithType(TypeOf(klass), true));
    EXPECT_EQ(nullptr, Scripting::CreateScriptableObject("SelfDestroying"));
    EXPECT_EQ((std::vector<std::string>{".SelfDestroying.Awake", ".SelfDestroying.Awake"}), ScriptTrace());

    // Outside play, Reset runs first and destroys it before any awake.
    ScriptTrace().clear();
    SetWorldPlayingForTests(false);
    EXPECT_EQ(nullptr, Scripting::CreateScriptableObjectWithType(TypeOf(klass), true));
    SetWorldPlayingForTests(true);
    EXPECT_EQ((std::vector<std::string>{".SelfDestroying.Reset"}), ScriptTrace());
}

TEST_F(ScriptableObjectCreationTest, AnObjectMadeWithNew_IsWarnedAbout_ThenGetsAnEngineObject)
{
    struct Case
    {
        const char* nameSpace;
        const char* name;
        const char* text;
    } cases[] = {
        {"Game", "Settings", "Game.Settings must be instantiated using the ScriptableObject.CreateInstance method instead of new Settings."},
        {"", "Bare", "Bare must be instantiated using the ScriptableObject.CreateInstance method instead of new Bare."},
    };
    for (const Case& c : cases)
    {
        ScriptingObjectPtr object = scripting_object_new(ScriptClass(c.nameSpace, c.name));
        scripting_object_init(object);
        LogCapture log;
        Scripting::CreateEngineScriptableObject(object);
        EXPECT_TRUE(log.Contains(c.text)) << log.Text();
        MonoBehaviour* native = Native(object);
        ASSERT_NE(nullptr, native) << c.name;
        EXPECT_EQ(object, native->GetInstance());
        EXPECT_NE(0, Scripting::GetInstanceIDFromScriptingWrapper(object));

        log.Clear();
        Scripting::CreateEngineScriptableObject(object);
        EXPECT_EQ("", log.Text()) << "an object with an instance ID is left alone";
        EXPECT_EQ(native, Scripting::GetCachedPtrFromScriptingWrapper(object));
    }
}
