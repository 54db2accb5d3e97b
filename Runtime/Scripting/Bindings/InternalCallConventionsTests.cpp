#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "EngineScriptingAPI/Objects/Object.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

namespace
{
    class InternalCallConventions : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            Vu2Rid::StartRuntimeForTests();
            RegisterAllInternalCalls();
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
        EXPECT_EQ("System.MissingMethodException", ExceptionClassName(e));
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
            EXPECT_EQ("System.NullReferenceException", ExceptionClassName(e));
            EXPECT_EQ("", ExceptionMessage(e));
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
            EXPECT_EQ("System.NullReferenceException", ExceptionClassName(e));
            EXPECT_EQ("GetRef", ExceptionMessage(e));
        }
    }
}

// ---- strings, lists and constructors ----

#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingListFilling.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectCreation.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
    // Converts its text, then refuses it: the conversion must not outlive the raise.
    void RefusesItsText(ICallString text)
    {
        const ZuvevStr utf8 = text.AsUTF8();
        Scripting::RaiseArgumentException("refused: %s", utf8.c_str());
    }
    // Reads the by-reference string and stores a new one only when asked to.
    void MaybeReplaces(ICallString& text, bool replace)
    {
        if (replace)
            text.SetScriptingString(scripting_string_new("replaced"));
    }
    int LiveStringAllocations()
    {
        BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemString);
        return allocator != nullptr ? allocator->GetNumberOfAllocations() : 0;
    }
}

TEST_F(InternalCallConventions, ABindingThatRaises_ReleasesItsTemporaryStrings)
{
    RegisterBinding("ZuvevEngine.ConventionsTest::RefusesItsText", &RefusesItsText);
    auto refuses = Vu2Rid::InternalCall<void (*)(ICallString)>("ZuvevEngine.ConventionsTest::RefusesItsText(System.String)");
    // Long enough to live on the heap, not inside the string object.
    ICallString text{scripting_string_new("a text far longer than any short-string buffer holds")};
    const int before = LiveStringAllocations();
    {
        const ZuvevStr held = text.AsUTF8();
        ASSERT_LT(before, LiveStringAllocations()) << "the count sees the conversion";
    }
    std::string message;
    try
    {
        refuses(text);
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        message = ExceptionMessage(e);
    }
    EXPECT_EQ("refused: a text far longer than any short-string buffer holds", message);
    EXPECT_EQ(before, LiveStringAllocations());
}

TEST_F(InternalCallConventions, AByReferenceString_KeepsTheCallersStringUnlessOneIsStored)
{
    RegisterBinding("ZuvevEngine.ConventionsTest::MaybeReplaces", &MaybeReplaces);
    auto call = Vu2Rid::InternalCall<void (*)(ICallString&, bool)>("ZuvevEngine.ConventionsTest::MaybeReplaces(System.String&,System.Boolean)");
    ScriptingStringPtr original = scripting_string_new("original");
    ICallString text{original};
    call(text, false);
    EXPECT_EQ(original, text.str);
    call(text, true);
    EXPECT_STREQ("replaced", scripting_cpp_string_for(text.str).c_str());
}

namespace
{
    struct ListView
    {
        void* header[2];
        ScriptingArrayPtr items;
        int32_t size;
        int32_t version;
    };
    ScriptingObjectPtr Element(ScriptingObjectPtr list, int i)
    {
        return *Scripting::GetScriptingArrayObjectElementImpl(reinterpret_cast<ListView*>(list)->items, i);
    }
}

TEST_F(InternalCallConventions, ListFilling_KeepsOrClearsTheTail_AndGrowsToExactlyTheCount)
{
    ScriptingClassPtr objectClass = Vu2Rid::ClassOf<ZuvevEngine::Object>();
    ScriptingObjectPtr a = scripting_object_new(objectClass), b = scripting_object_new(objectClass), c = scripting_object_new(objectClass);
    const ScriptingObjectPtr three[] = {a, b, c};
    const ScriptingObjectPtr one[] = {c};
    for (ScriptingListTail tail : {kKeepListTail, kClearListTail})
    {
        ScriptingObjectPtr list = scripting_object_new(Vu2Rid::ClassOf<System::Collections::Generic::List<System::Object*>>());
        ListView* view = reinterpret_cast<ListView*>(list);
        FillScriptingObjectList(list, objectClass, three, 3, tail);
        ASSERT_EQ(3u, scripting_array_length(view->items));
        EXPECT_EQ(3, view->size);
        EXPECT_EQ(1, view->version);
        ScriptingArrayPtr backing = view->items;

        FillScriptingObjectList(list, objectClass, one, 1, tail);
        EXPECT_EQ(backing, view->items) << "a long enough array is reused";
        EXPECT_EQ(1, view->size);
        EXPECT_EQ(2, view->version);
        EXPECT_EQ(c, Element(list, 0));
        EXPECT_EQ(tail == kKeepListTail ? b : nullptr, Element(list, 1));
        EXPECT_EQ(tail == kKeepListTail ? c : nullptr, Element(list, 2));
    }
}

TEST_F(InternalCallConventions, ConstructorBindings_ConnectTheirScriptObject_OrDestroyTheObjectWhenRefused)
{
    ScriptingObjectPtr refusedWrapper = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Object>());
    int refusedID = 0;
    TextAsset* refused = CreateEngineObjectForScriptObject(ScriptingObjectOfType<TextAsset>(refusedWrapper), [&](TextAsset& asset) {
        refusedID = asset.GetInstanceID();
        return false;
    });
    EXPECT_EQ(nullptr, refused);
    EXPECT_NE(0, refusedID);
    EXPECT_EQ(nullptr, Object::IDToPointer(refusedID)) << "destroyed";
    EXPECT_EQ(nullptr, Scripting::GetCachedPtrFromScriptingWrapper(refusedWrapper)) << "left unconnected";

    ScriptingObjectPtr wrapper = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Object>());
    TextAsset* made = CreateEngineObjectForScriptObject(ScriptingObjectOfType<TextAsset>(wrapper));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, Scripting::GetCachedPtrFromScriptingWrapper(wrapper));
    EXPECT_EQ(made->GetInstanceID(), Scripting::GetInstanceIDFromScriptingWrapper(wrapper));
    EXPECT_EQ(kMemBaseObject, made->GetMemoryLabel());
    DestroySingleObject(made);
}
