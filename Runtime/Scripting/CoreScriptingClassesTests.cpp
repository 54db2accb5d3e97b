#include "Runtime/Scripting/CoreScriptingClasses.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineScriptingAPI/Diagnostics/StackTraceUtility.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

// Method search below an engine base class: Derived overrides Base's Run,
// Leaf overrides nothing; Base alone declares Walk.
namespace CoreClassesTest
{
    class Base : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Base, ZuvevEngine::MonoBehaviour)
    public:
        void Run() {}
        void Walk() {}
    };
    class Derived : public Base
    {
        VU2RID_CLASS(Derived, Base)
    public:
        void Run() {}
    };
    class Leaf : public Derived
    {
        VU2RID_CLASS(Leaf, Derived)
    };
}
VU2RID_DESCRIBE(CoreClassesTest::Base)
{
    VU2RID_METHOD(Run);
    VU2RID_METHOD(Walk);
}
VU2RID_DESCRIBE(CoreClassesTest::Derived) { VU2RID_METHOD(Run); }
VU2RID_DESCRIBE(CoreClassesTest::Leaf) {}

// The stack-trace utility as an older engine assembly has it: no
// PostprocessStacktrace. An assembly list naming it first sees this one.
namespace CoreClassesTestDoubles
{
    class OlderStackTraceUtility : public System::Object
    {
        VU2RID_CLASS(OlderStackTraceUtility, System::Object)
    };
}
VU2RID_DESCRIBE(CoreClassesTestDoubles::OlderStackTraceUtility)
{
    c.Method<&ZuvevEngine::StackTraceUtility::ExtractStackTrace>("ExtractStackTrace");
    c.Method<&ZuvevEngine::StackTraceUtility::ExtractStringFromExceptionInternal>("ExtractStringFromExceptionInternal");
    c.Method<&ZuvevEngine::StackTraceUtility::SetProjectFolder>("SetProjectFolder");
}

namespace
{
    void RegisterCoreClassesTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-CoreClassesTest.dll");
        Vu2Rid::RegisterClass<CoreClassesTest::Base>(image, "CoreTest", "Base");
        Vu2Rid::RegisterClass<CoreClassesTest::Derived>(image, "CoreTest", "Derived");
        Vu2Rid::RegisterClass<CoreClassesTest::Leaf>(image, "CoreTest", "Leaf");
        Vu2Rid::RegisterClass<CoreClassesTestDoubles::OlderStackTraceUtility>(Vu2Rid::RegisterImage("Assembly-OlderTraces.dll"),
                                                                             "ZuvevEngine", "StackTraceUtility");
    }

    const std::vector<std::string> kAssemblies = {"ZuvevEngine.dll", "Assembly-CoreClassesTest.dll"};

    class CoreClassesTableTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(RegisterCoreClassesTestImage);
            MonoManagerTest::SetUp();
        }
    };
}

TEST_F(CoreClassesTableTest, CoreTable_OverTheEngineAssembly_FindsEveryRequiredEntry)
{
    LogCapture log;
    MakeMonoManager(kAssemblies);
    EXPECT_FALSE(log.Contains("Unable to find")) << log.Text();
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    EXPECT_NE(nullptr, core.localNotification);
    EXPECT_NE(nullptr, core.object);
    EXPECT_FALSE(core.postprocessStacktrace.IsNull());
    EXPECT_EQ(scripting_class_get_image(core.object), GetMonoManager().GetCommonClasses().engineImage);
    EXPECT_EQ(scripting_array_class_get(GetMonoManager().GetCommonClasses().floatSingle, 1), GetMonoManager().GetCommonClasses().floatArray);
}

TEST_F(CoreClassesTableTest, CoreTable_MissingRequiredEntriesAreLogged_MissingOptionalOnesAreNot)
{
    LogCapture log;
    // A list without the engine assembly: every engine entry is missing.
    MakeMonoManager({"Assembly-CoreClassesTest.dll"});
    EXPECT_EQ(1u, log.Count("Unable to find type [ZuvevEngine.dll]ZuvevEngine.iOS.LocalNotification\n")) << log.Text();
    EXPECT_EQ(1u, log.Count("Unable to find method PostprocessStacktrace in [ZuvevEngine.dll]ZuvevEngine.StackTraceUtility\n"));
    EXPECT_FALSE(log.Contains("OnDemandResourcesRequest")) << "optional";
    EXPECT_FALSE(log.Contains("[mscorlib.dll]")) << "the core library has every class of the common table";
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    EXPECT_EQ(nullptr, core.localNotification);
    EXPECT_TRUE(core.postprocessStacktrace.IsNull());
}

TEST_F(CoreClassesTableTest, CoreTable_AMissingMethodIsLoggedWithItsClass)
{
    LogCapture log;
    // The older engine assembly's StackTraceUtility shadows the full one.
    MakeMonoManager({"Assembly-OlderTraces.dll", "ZuvevEngine.dll"});
    EXPECT_EQ(1u, log.Count("Unable to find method PostprocessStacktrace in [ZuvevEngine.dll]ZuvevEngine.StackTraceUtility\n"));
    EXPECT_TRUE(GetCoreScriptingClasses().postprocessStacktrace.IsNull());
    EXPECT_FALSE(GetCoreScriptingClasses().extractStackTrace.IsNull());
}

TEST_F(CoreClassesTableTest, CoreTable_BuiltBeforeTheAssembliesOpen_IsEmptyAndTheNextFillRebuildsItInPlace)
{
    ASSERT_EQ(nullptr, GetScriptingManagerInterface());
    InitializeCoreScriptingClasses();
    const CoreScriptingClasses* before = GetCoreScriptingClassesPtr();
    EXPECT_EQ(nullptr, before->object);
    EXPECT_TRUE(before->registerUECatcher.IsNull());
    MakeMonoManager(kAssemblies);
    EXPECT_EQ(before, GetCoreScriptingClassesPtr()) << "rebuilt in place: neither leaked nor dangling";
    EXPECT_NE(nullptr, before->object);
}

TEST(ModuleScriptingClasses, The65thRegistration_IsRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static int s_Fills = 0;
            static ModuleScriptingClassesFunction* const kFill = [] { ++s_Fills; };
            static ModuleScriptingClassesFunction* const kClear = [] {};
            // The core table registers itself first.
            Vu2Rid::StartRuntimeForTests();
            GetCoreScriptingClasses();
            for (int i = 1; i < 64; ++i)
                SetupModuleScriptingClasses(kFill, kClear);
            LogCapture log;
            SetupModuleScriptingClasses(kFill, kClear);
            CommonScriptingClasses common;
            FillCommonScriptingClasses(common);
            std::exit(s_Fills == 63 && log.Contains("Callback registration failed") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CoreClassesTableTest, OverrideAndNonGenericParentSearches)
{
    MakeMonoManager(kAssemblies);
    ScriptingClassPtr base = scripting_class_from_fullname("", "CoreTest", "Base");
    ScriptingClassPtr derived = scripting_class_from_fullname("", "CoreTest", "Derived");
    ScriptingClassPtr leaf = scripting_class_from_fullname("", "CoreTest", "Leaf");
    ScriptingClassPtr listDefinition = scripting_class_from_name(scripting_get_corlib(), "System.Collections.Generic", "List`1");
    ASSERT_NE(nullptr, leaf);
    ASSERT_NE(nullptr, listDefinition);
    auto declaring = [](ScriptingMethodVu2Rid method) { return method.IsNull() ? nullptr : scripting_method_get_class(method); };

    struct Case { const char* what; const char* name; ScriptingClassPtr klass; ScriptingClassPtr stop; ScriptingClassPtr declaredBy; } cases[] = {
        {"the nearest override", "Run", leaf, base, derived},
        {"the starting class is searched even as the stop class", "Run", base, base, base},
        {"the stop class is not searched from below", "Walk", leaf, base, nullptr},
        {"without a stop class up to the top", "Walk", leaf, nullptr, base},
        {"a name nobody declares", "Fly", leaf, nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.declaredBy, declaring(Scripting::GetOverrideMethodOnly(c.name, c.klass, c.stop))) << c.what;

    ScriptingClassPtr systemObject = scripting_class_from_name(scripting_get_corlib(), "System", "Object");
    EXPECT_EQ(leaf, Scripting::GetFirstNonGenericParentClass(leaf, base)) << "not generic: itself";
    EXPECT_EQ(systemObject, Scripting::GetFirstNonGenericParentClass(listDefinition, nullptr)) << "past the open definition";
    EXPECT_EQ(listDefinition, Scripting::GetFirstNonGenericParentClass(listDefinition, listDefinition)) << "the stop class";
    EXPECT_TRUE(Scripting::GetMethodWithSearchOptions(nullptr, "Run", ScriptingMethodFiltering::None).IsNull());
    EXPECT_EQ(derived, declaring(Scripting::GetMethodWithSearchOptions(leaf, "Run", ScriptingMethodFiltering::None)));
    EXPECT_TRUE(Scripting::GetMethodWithSearchOptions(leaf, "Run", ScriptingMethodFiltering::DontSearchBaseTypes).IsNull());
}
