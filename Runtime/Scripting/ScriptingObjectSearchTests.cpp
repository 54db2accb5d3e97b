#include "Runtime/Scripting/ScriptingObjectSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptUtilityTestClasses.h"
#include "Runtime/Scripting/ScriptableObjectCreation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class ScriptingObjectSearchTest : public ScriptUtilityTest
    {
    protected:
        static bool Holds(ScriptingArrayPtr array, ScriptingObjectPtr wrapper)
        {
            for (uint32_t i = 0; i < scripting_array_length(array); ++i)
                if (Scripting::GetScriptingArrayObjectElementNoRefImpl(array, i) == wrapper)
                    return true;
            return false;
        }
    };
}

TEST_F(ScriptingObjectSearchTest, FindObjectsOfType_InEachMode_KeepsWhatTheModesFilterAllows)
{
    ScriptingClassPtr gameObjectClass = ScriptClass("ZuvevEngine", "GameObject");
    ScriptingClassPtr behaviourClass = ScriptClass("ZuvevEngine", "MonoBehaviour");
    ScriptingClassPtr settingsClass = ScriptClass("Game", "Settings");

    Zuvev::GameObject& active = MakeGameObject("Active");
    Zuvev::GameObject& inactive = MakeGameObject("Inactive", false);
    Zuvev::GameObject& hidden = MakeGameObject("Hidden");
    hidden.SetHideFlags(4);
    Zuvev::GameObject& persistent = MakeGameObject("Persistent");
    persistent.SetIsPersistent(true);
    MonoBehaviour& onActive = Add(active, "Game", "Receiver");
    MonoBehaviour& onInactive = Add(inactive, "Game", "Receiver");
    ScriptingObjectPtr asset = Scripting::CreateScriptableObjectWithType(TypeOf(settingsClass), true);
    ASSERT_NE(nullptr, asset);

    struct Case
    {
        const char* what;
        ScriptingObjectPtr wrapper;
        ScriptingClassPtr type;
        bool found[3];
    } cases[] = {
        {"an active game object", Scripting::ScriptingWrapperFor(&active), gameObjectClass, {true, true, true}},
        {"an inactive game object", Scripting::ScriptingWrapperFor(&inactive), gameObjectClass, {true, false, true}},
        {"a game object with hide flag 4", Scripting::ScriptingWrapperFor(&hidden), gameObjectClass, {false, false, true}},
        {"a persistent game object", Scripting::ScriptingWrapperFor(&persistent), gameObjectClass, {true, false, true}},
        {"a script on an active object", onActive.GetInstance(), behaviourClass, {true, true, true}},
        {"a script on an inactive object", onInactive.GetInstance(), behaviourClass, {true, false, true}},
        {"a run-time ScriptableObject", asset, settingsClass, {true, true, true}},
        {"a run-time ScriptableObject as a script", asset, behaviourClass, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(nullptr, c.wrapper) << c.what;
        for (int mode = 0; mode < 3; ++mode)
        {
            ScriptingArrayPtr found = Scripting::FindObjectsOfType(TypeOf(c.type), mode);
            ASSERT_NE(nullptr, found) << c.what;
            EXPECT_EQ(scripting_array_class_get(c.type, 1), scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(found)));
            EXPECT_EQ(c.found[mode], Holds(found, c.wrapper)) << c.what << " in mode " << mode;
        }
    }
    persistent.SetIsPersistent(false);
    DestroyObjectHighLevel(static_cast<Object*>(Scripting::GetCachedPtrFromScriptingWrapper(asset)));
}

TEST_F(ScriptingObjectSearchTest, FindObjectsOfType_OfAnInvalidOrNonEngineType_LogsAndGivesNull)
{
    LogCapture log;
    EXPECT_EQ(nullptr, Scripting::FindObjectsOfType(nullptr, 0));
    EXPECT_TRUE(log.Contains("FindAllObjectsOfType: Invalid Type"));
    EXPECT_EQ(nullptr, Scripting::FindObjectsOfType(TypeOf(ScriptClass("System", "String")), 1));
    EXPECT_TRUE(log.Contains("FindAllObjectsOfType: The type has to be derived from ZuvevEngine.Object. Type is String."));
}

TEST_F(ScriptingObjectSearchTest, GetComponentByName_FindsEngineComponentsAndScriptsByFullName)
{
    Zuvev::GameObject& target = MakeGameObject("A");
    MonoBehaviour& mute = Add(target, "", "Mute");
    MonoBehaviour& derived = Add(target, "Game", "DerivedReceiver");
    EXPECT_EQ(Scripting::ScriptingWrapperFor(&target.GetComponentTransform()), Scripting::GetScriptingWrapperOfComponentOfGameObject(target, "Transform"));
    EXPECT_EQ(mute.GetInstance(), Scripting::GetScriptingWrapperOfComponentOfGameObject(target, "Mute")) << "through its script asset";
    EXPECT_EQ(derived.GetInstance(), Scripting::GetScriptingWrapperOfComponentOfGameObject(target, "Game.DerivedReceiver"))
        << "through the component's full class name";
    MonoScript* receiverScript = CreateMonoScriptFromScriptingType(ScriptClass("Game", "Receiver"));
    EXPECT_EQ(derived.GetInstance(), Scripting::GetScriptingWrapperOfComponentOfGameObject(target, "Receiver"))
        << "a derived script matches its base's asset";
    DestroySingleObject(receiverScript);
    EXPECT_EQ(nullptr, Scripting::GetScriptingWrapperOfComponentOfGameObject(target, "Camera"));
    EXPECT_EQ(nullptr, Scripting::GetScriptingWrapperOfComponentOfGameObject(target, "Nothing"));
    EXPECT_EQ(nullptr, Scripting::GetScriptingWrapperOfComponentOfGameObject(target, ""));
    EXPECT_EQ(nullptr, Scripting::GetScriptingWrapperOfComponentOfGameObject(target, nullptr));
}
