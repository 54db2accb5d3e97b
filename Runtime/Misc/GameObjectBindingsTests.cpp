#include "Runtime/Misc/GameObjectBindings.h"

#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"

// Script code that passes its string argument to an internal call taking a tag.
namespace TestNS
{
    class TagScript : public System::Object
    {
        VU2RID_CLASS(TagScript, System::Object)
    public:
        static int32_t TagOf(System::String* name)
        {
            static auto* const tagOf = Vu2Rid::InternalCall<int32_t (*)(System::String*)>("TestNS.TagScript::TagOf_Internal(System.String)");
            return tagOf(name);
        }
    };
}

VU2RID_DESCRIBE(TestNS::TagScript) { VU2RID_METHOD(TagOf); }

namespace
{
    Vu2RidImage* s_TestImage;
    const int32_t kFirstUserTag = 20000;

    int32_t TagOfInternal(ScriptingStringPtr name)
    {
        ICallString argument;
        argument.str = name;
        return static_cast<int32_t>(ExtractTagThrowing(argument));
    }

    void RegisterTestImages()
    {
        s_TestImage = Vu2Rid::RegisterImage("Assembly-Test.dll");
        Vu2Rid::RegisterClass<TestNS::TagScript>(s_TestImage, "TestNS", "TagScript");
    }

    class ExtractTag : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            static bool s_Queued = [] {
                scripting_add_internal_call("TestNS.TagScript::TagOf_Internal", reinterpret_cast<const void*>(&TagOfInternal));
                Vu2Rid::QueueImageRegistration(RegisterTestImages);
                return true;
            }();
            (void)s_Queued;
            MonoManagerTest::SetUp();
            MakeMonoManager({"ZuvevEngine.dll", "", "Assembly-Test.dll"});
            TagManager* tags = MakeManager<TagManager>(ManagerContext::kTagManager);
            ASSERT_NE(nullptr, tags);
            tags->RegisterDefaultTagsAndLayerMasks();
            tags->RegisterTag(TagManager::kFirstUserTag, "Enemy");
        }

        struct Outcome
        {
            int32_t tag = -1;
            std::string exceptionClass;  // empty: returned normally
            std::string message;
        };

        // Runs the script method, which hands its argument to the internal call.
        static Outcome CallFromScript(const char* name)
        {
            ScriptingArguments arguments;
            if (name != nullptr)
                arguments.AddString(name);
            else
                arguments.AddObject(nullptr);
            ScriptingClassPtr script = scripting_class_from_name(s_TestImage, "TestNS", "TagScript");
            ScriptingExceptionPtr exception = nullptr;
            ScriptingObjectPtr result = scripting_method_invoke(scripting_class_get_method_from_name(script, "TagOf", 1), nullptr, arguments, &exception);
            Outcome outcome;
            if (exception != nullptr)
            {
                ScriptingClassPtr klass = scripting_object_get_class(exception);
                outcome.exceptionClass = std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass);
                outcome.message = scripting_cpp_string_for(exception->m_Message).c_str();
            }
            else if (result != nullptr)
                outcome.tag = *static_cast<int32_t*>(scripting_object_unbox(result));
            return outcome;
        }
    };
}

TEST_F(ExtractTag, KnownNames_ReturnTheirTag_OthersRaiseToTheScript)
{
    struct Case
    {
        const char* name;
        int32_t tag;
        const char* exceptionClass;
        const char* message;
    };
    const Case cases[] = {
        {"MainCamera", 5, "", ""},
        {"Untagged", 0, "", ""},
        {"Enemy", kFirstUserTag, "", ""},
        {nullptr, -1, "System.NullReferenceException", "Tag: tag name is null."},
        {"Boss", -1, "ZuvevEngine.ZuvevException", "Tag: Boss is not defined."},
        {"", -1, "ZuvevEngine.ZuvevException", "Tag:  is not defined."},
        {"enemy", -1, "ZuvevEngine.ZuvevException", "Tag: enemy is not defined."},  // names are case-sensitive
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "<null>");
        const Outcome outcome = CallFromScript(c.name);
        EXPECT_EQ(c.exceptionClass, outcome.exceptionClass);
        EXPECT_EQ(c.message, outcome.message);
        EXPECT_EQ(c.tag, outcome.tag);
    }
}

// A name that the manager's stored data no longer has is unknown again.
TEST_F(ExtractTag, ATagDroppedByAReset_IsNoLongerDefined)
{
    ASSERT_EQ(kFirstUserTag, CallFromScript("Enemy").tag);
    GetTagManager().Reset();
    const Outcome outcome = CallFromScript("Enemy");
    EXPECT_EQ("ZuvevEngine.ZuvevException", outcome.exceptionClass);
    EXPECT_EQ("Tag: Enemy is not defined.", outcome.message);
}
