#include "Runtime/Scripting/ScriptingComponentCreation.h"

#include <gtest/gtest.h>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptUtilityTestClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class ScriptingComponentCreationTest : public ScriptUtilityTest
    {
    protected:
        static std::vector<int> ClassIDs(const Zuvev::GameObject& gameObject)
        {
            std::vector<int> classIDs;
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
                classIDs.push_back(gameObject.GetComponentClassIDAtIndex(i));
            return classIDs;
        }
    };
}

TEST_F(ScriptingComponentCreationTest, ANewGameObject_IsNamedOrDefaultNamed_AndHasOnlyATransform)
{
    for (const char* name : {"Hero", static_cast<const char*>(nullptr)})
    {
        Zuvev::GameObject& made = MonoCreateGameObject(name);
        EXPECT_STREQ(name != nullptr ? name : "New Game Object", made.GetName());
        EXPECT_EQ(std::vector<int>{4}, ClassIDs(made));
        EXPECT_TRUE(made.IsActive());
        DestroyObjectHighLevel(&made);
    }
}

TEST_F(ScriptingComponentCreationTest, AddingByType_GivesTheNewComponentsWrapper_WithItsRequiredComponentsFirst)
{
    Zuvev::GameObject& target = MakeGameObject("A");
    ScriptingClassPtr ticker = ScriptClass("", "Ticker");
    ScriptingObjectPtr added = MonoAddComponentWithType(target, TypeOf(ticker));
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(ticker, scripting_object_get_class(added));
    EXPECT_EQ((std::vector<int>{4, 20, 114}), ClassIDs(target)) << "the camera the script requires comes first";
    EXPECT_NE(nullptr, MonoScriptManager::FindRuntimeScript(ticker)) << "a script asset was made for the class";

    Zuvev::GameObject& other = MakeGameObject("B");
    ScriptingObjectPtr camera = MonoAddComponentWithType(other, TypeOf(ScriptClass("ZuvevEngine", "Camera")));
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(Scripting::ScriptingWrapperFor(other.GetComponentPtrAtIndex(1)), camera);
}

TEST_F(ScriptingComponentCreationTest, AddingAScriptWhoseAwakeDestroysItOrItsGameObject_GivesNull)
{
    struct Case
    {
        const char* name;
        bool gameObjectSurvives;
        std::vector<std::string> trace;
    } cases[] = {
        {"AwakeDestroysSelf", true, {"A.AwakeDestroysSelf.Awake"}},
        // The required component comes first and takes the game object with it.
        {"NeedsGameObjectDestroyer", false, {"A.AwakeDestroysGameObject.Awake"}},
    };
    CreateMonoScriptFromScriptingType(ScriptClass("", "AwakeDestroysGameObject"));
    for (const Case& c : cases)
    {
        Zuvev::GameObject& target = MakeGameObject("A");
        const int targetID = target.GetInstanceID();
        ScriptTrace().clear();
        EXPECT_EQ(nullptr, MonoAddComponentWithType(target, TypeOf(ScriptClass("", c.name)))) << c.name;
        EXPECT_EQ(c.gameObjectSurvives, Object::IDToPointer(targetID) != nullptr) << c.name;
        EXPECT_EQ(c.trace, ScriptTrace()) << c.name;
        DestroyMadeObjects();
    }
}

TEST_F(ScriptingComponentCreationTest, AddingAnInvalidOrNonEngineType_OrARefusedOne_LogsAndChangesNothing)
{
    Zuvev::GameObject& target = MakeGameObject("A");
    struct Case
    {
        const char* what;
        ScriptingObjectPtr type;
        LogType logType;
        const char* text;
    } cases[] = {
        {"no type", nullptr, LogType_Warning, "AddComponent asking for invalid type"},
        {"not an engine type", TypeOf(ScriptClass("System", "String")), LogType_Warning, "AddComponent asking for \"String\" which is not a Zuvev engine type."},
        {"a second transform", TypeOf(ScriptClass("ZuvevEngine", "Transform")), LogType_Log, ""},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(nullptr, MonoAddComponentWithType(target, c.type)) << c.what;
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(1u, entries.size()) << c.what << ": " << log.Text();
        EXPECT_EQ(c.logType, entries[0].type) << c.what;
        EXPECT_NE(std::string::npos, entries[0].text.find(c.text)) << c.what << ": " << entries[0].text;
        EXPECT_EQ(std::vector<int>{4}, ClassIDs(target)) << c.what;
    }
}
