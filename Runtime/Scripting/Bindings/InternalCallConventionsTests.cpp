#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Testing/TestEngineImage.h"

namespace
{
    class InternalCallConventions : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            TestEngineImage::StartRuntime();
            RegisterAllInternalCalls();
        }

        static std::string Message(const Vu2Rid::ManagedException& e)
        {
            return scripting_cpp_string_for(e.Get()->m_Message).c_str();
        }
        static std::string ClassName(const Vu2Rid::ManagedException& e)
        {
            ScriptingClassPtr klass = scripting_object_get_class((ScriptingObjectPtr)e.Get());
            return std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass);
        }
    };

    // "ZuvevEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose" gives
    // "Register_ZuvevEngine_SocialPlatforms_GameCenter_GcLeaderboard_Dispose".
    std::string RegistrationNameFor(const std::string& name)
    {
        const size_t colons = name.find("::");
        std::string text = "Register_" + name.substr(0, colons) + "_" + name.substr(colons + 2);
        std::replace(text.begin(), text.end(), '.', '_');
        return text;
    }
}

TEST_F(InternalCallConventions, RegistrationList_EachFunctionRegistersOneTypedName_NamedAfterIt_NoNameTwice)
{
    std::set<std::string> names;
    for (const StrippedInternalCall& call : StrippedInternalCalls())
    {
        InternalCallRegistrationRecorder recorder;
        call.registration();
        const std::vector<std::string> registered = recorder.TakeNames();
        ASSERT_EQ(1u, registered.size()) << call.registrationName;
        EXPECT_EQ(call.registrationName, RegistrationNameFor(registered[0]));
        EXPECT_TRUE(names.insert(registered[0]).second) << registered[0] << " is registered twice";
    }
    InternalCallRegistrationRecorder recorder;
    RegisterAllStrippedInternalCalls();
    const std::vector<std::string> all = recorder.TakeNames();
    EXPECT_EQ(names, std::set<std::string>(all.begin(), all.end()));
    EXPECT_EQ(names.size(), all.size());
    for (const std::string& untyped : Vu2Rid::UntypedInternalCalls())
        EXPECT_EQ(0u, names.count(untyped)) << untyped << " carries no signature";
}

TEST_F(InternalCallConventions, EveryName_ResolvesWithTheParameterListOfItsScriptCaller)
{
    for (const StrippedInternalCall& call : StrippedInternalCalls())
    {
        InternalCallRegistrationRecorder recorder;
        call.registration();
        const std::string name = recorder.TakeNames().at(0);
        const void* function = vu2rid_resolve_icall(name.c_str());
        EXPECT_NE(nullptr, function) << name;
        EXPECT_EQ(function, vu2rid_resolve_icall((name + call.scriptParameters).c_str())) << name << call.scriptParameters;
    }
}

TEST_F(InternalCallConventions, ALookupWithAnotherSignature_RaisesMissingMethod)
{
    try
    {
        Vu2Rid::InternalCall<int32_t (*)()>("ZuvevEngine.Random::get_value");
        FAIL() << "resolved with the wrong signature";
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        EXPECT_EQ("System.MissingMethodException", ClassName(e));
    }
    EXPECT_NE(nullptr, Vu2Rid::InternalCall<float (*)()>("ZuvevEngine.Random::get_value()"));
}

namespace
{
    struct NativeThing
    {
        int value;
    };

    ScriptingObjectPtr NewWrapper(void* cachedPointer)
    {
        ScriptingObjectPtr wrapper = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Object>());
        Scripting::SetCachedPtrOnScriptingWrapper(wrapper, cachedPointer);
        return wrapper;
    }
}

TEST_F(InternalCallConventions, ObjectArguments_ResolveOrRaiseTheNullObjectException)
{
    NativeThing thing{7};
    EXPECT_EQ(7, ReadOnlyScriptingObjectOfType<NativeThing>(NewWrapper(&thing)).GetReference().value);
    EXPECT_EQ(&thing, ScriptingObjectOfType<NativeThing>(NewWrapper(&thing))->value == 7 ? &thing : nullptr);

    ScriptingObjectPtr destroyed = NewWrapper(nullptr);
    for (ScriptingObjectPtr object : {destroyed, ScriptingObjectPtr()})
    {
        ReadOnlyScriptingObjectOfType<NativeThing> argument(object);
        EXPECT_EQ(nullptr, argument.GetPtr());
        try
        {
            argument.GetReference();
            FAIL() << "no exception";
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            EXPECT_EQ("System.NullReferenceException", ClassName(e));
            EXPECT_EQ("", Message(e));
        }
    }
}

TEST_F(InternalCallConventions, IntPtrFieldArguments_ReadTheFirstField_AndRaiseGetRefWithoutOne)
{
    NativeThing thing{3};
    // Any script class whose first field is pointer-sized: the wrapper's
    // first field is its instance ID and then padding, so use a fresh object
    // of the wrapper class and write the field through the argument.
    ScriptingObjectPtr owner = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Object>());
    ScriptingObjectWithIntPtrField<NativeThing> argument(owner);
    EXPECT_EQ(nullptr, argument.GetPtr());
    argument.SetPtr(&thing);
    EXPECT_EQ(3, argument->value);

    argument.SetPtr(nullptr);
    for (ScriptingObjectPtr object : {owner, ScriptingObjectPtr()})
    {
        try
        {
            ScriptingObjectWithIntPtrField<NativeThing>(object).GetReference();
            FAIL() << "no exception";
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            EXPECT_EQ("System.NullReferenceException", ClassName(e));
            EXPECT_EQ("GetRef", Message(e));
        }
    }
}
