#include "EngineScriptingAPI/InternalCall.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::ScriptSide;

namespace
{
    int32_t s_Calls;
    void Twice(const Vector3& v, Vector3& result)
    {
        ++s_Calls;
        result = v * 2.0F;
    }
    void Thrice(const Vector3& v, Vector3& result) { result = v * 3.0F; }

    // This file's own sites, named so that no binding of the engine has their names.
    const char kTestSitePrefix[] = "ZuvevEngine.InternalCallTests::";
    const char kTwiceName[] = "ZuvevEngine.InternalCallTests::INTERNAL_CALL_Twice";
    const char kMismatchedName[] = "ZuvevEngine.InternalCallTests::INTERNAL_CALL_Mismatched";

    // Sites as script code writes them; the names are registered by the tests.
    Vector3 CallTwice(const Vector3& v)
    {
        Vector3 result;
        ZUVEV_INTERNAL_CALL(void (*)(const Vector3&, Vector3&), "ZuvevEngine.InternalCallTests::INTERNAL_CALL_Twice")(v, result);
        return result;
    }
    // Looks up a binding registered with another signature.
    float CallMismatched(float f)
    {
        return ZUVEV_INTERNAL_CALL(float (*)(float), "ZuvevEngine.InternalCallTests::INTERNAL_CALL_Mismatched")(f);
    }
    // Never runs: its name is recorded all the same.
    [[maybe_unused]] int32_t NeverCalled()
    {
        return ZUVEV_INTERNAL_CALL(int32_t (*)(), "ZuvevEngine.InternalCallTests::NeverCalled")();
    }
    int32_t NeverCalledBinding() { return 0; }

    void RegisterTestBindings()
    {
        static const bool s_Registered = (Vu2Rid::RegisterInternalCall(kTwiceName, &Twice),
                                          Vu2Rid::RegisterInternalCall(kMismatchedName, &Thrice),
                                          Vu2Rid::RegisterInternalCall("ZuvevEngine.InternalCallTests::NeverCalled", &NeverCalledBinding), true);
        (void)s_Registered;
    }
}

TEST_F(ScriptSide, InternalCallSite_LooksUpOnce_AndKeepsThePointer)
{
    RegisterTestBindings();
    s_Calls = 0;
    EXPECT_EQ(4.0F, CallTwice(Vector3(1.0F, 2.0F, 3.0F)).y);
    // A later registration under the name does not reach the site, which kept its pointer.
    Vu2Rid::RegisterInternalCall(kTwiceName, &Thrice);
    EXPECT_EQ(6.0F, CallTwice(Vector3(1.0F, 3.0F, 0.0F)).y);
    EXPECT_EQ(2, s_Calls);
    Vu2Rid::RegisterInternalCall(kTwiceName, &Twice);
}

TEST_F(ScriptSide, InternalCallSite_WithAnotherSignature_RaisesMissingMethodAtTheCall)
{
    RegisterTestBindings();
    std::string raised = MessageRaisedBy([] { CallMismatched(1.0F); });
    EXPECT_EQ(0u, raised.find(std::string("MissingMethodException: ") + kMismatchedName + ": registered as ")) << raised;
    // Not kept: the next call looks again.
    EXPECT_EQ(raised, MessageRaisedBy([] { CallMismatched(1.0F); }));
}

TEST_F(OverTheEngine, EveryRecordedInternalCallName_ResolvesWithItsSitesSignature)
{
    RegisterTestBindings();
    // The text each listed binding's script caller looks it up with.
    std::set<std::string> listed;
    for (const StrippedInternalCall& call : StrippedInternalCalls())
    {
        InternalCallRegistrationRecorder recorder;
        call.registration();
        listed.insert(recorder.TakeNames().at(0) + call.scriptParameters);
    }
    std::vector<std::string> names;
    std::set<std::string> callingClasses;
    size_t assemblySites = 0;
    for (const InternalCallSite* site : InternalCallSites())
    {
        names.push_back(site->name);
        // This file's deliberate mismatch is the only site allowed to fail.
        const bool expectedToFail = std::strcmp(site->name, kMismatchedName) == 0;
        std::string raised = MessageRaisedBy([site] { site->resolve(); });
        EXPECT_EQ(expectedToFail, raised != "nothing") << site->name << ": " << raised;
        if (std::string(site->name).starts_with(kTestSitePrefix))
            continue;
        // The assembly's own sites: each one is a binding of the registration list, spelled as the list says.
        ++assemblySites;
        EXPECT_EQ(1u, listed.count(site->name)) << site->name << " is no entry of the registration list";
        const std::string name = site->name;
        callingClasses.insert(name.substr(0, name.find("::")));
    }
    // The whole assembly is linked in, so this covers every class of it: each
    // class a name calls from is a class of the assembly.
    EXPECT_LE(90u, assemblySites);
    Vu2RidImage* engine = vu2rid_assembly_get_image(vu2rid_domain_assembly_open(vu2rid_domain_get(), kAssemblyName));
    for (const std::string& klass : callingClasses)
    {
        const size_t dot = klass.rfind('.');
        EXPECT_NE(nullptr, vu2rid_class_from_name(engine, klass.substr(0, dot).c_str(), klass.substr(dot + 1).c_str()))
            << klass << " records internal calls but is no class of " << kAssemblyName;
    }
    for (const char* klass : {"ZuvevEngine.Object", "ZuvevEngine.Component", "ZuvevEngine.Behaviour", "ZuvevEngine.GameObject",
                              "ZuvevEngine.MonoBehaviour", "ZuvevEngine.ScriptableObject", "ZuvevEngine.Random", "ZuvevEngine.Time"})
        EXPECT_EQ(1u, callingClasses.count(klass)) << klass;
    // Recorded at start-up, called or not.
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "ZuvevEngine.InternalCallTests::NeverCalled"));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), kTwiceName));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "ZuvevEngine.Random::Range(System.Single,System.Single)"));
}
