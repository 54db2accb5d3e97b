#include "Runtime/Scripting/ScriptingManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "EngineScriptingAPI/Diagnostics/StackTraceUtility.h"
#include "EngineScriptingAPI/Diagnostics/UnhandledExceptionHandler.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/Testing/MonoManagerStoredLayout.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"

// Two script assemblies: a script component, a class named like a core
// library class, and a class both assemblies declare.
namespace AssemblyTest
{
    class Player : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Player, ZuvevEngine::MonoBehaviour)
    };
    class FakeString : public System::Object
    {
        VU2RID_CLASS(FakeString, System::Object)
    };
    class Shared : public System::Object
    {
        VU2RID_CLASS(Shared, System::Object)
    };
    class OtherShared : public System::Object
    {
        VU2RID_CLASS(OtherShared, System::Object)
    };
    // Finalized when the runtime shuts down; records that it was.
    class Lingering : public System::Object
    {
        VU2RID_CLASS(Lingering, System::Object)
    public:
        static bool s_FinalizedAtShutdown;
        void Finalize() override { s_FinalizedAtShutdown = vu2rid_is_shutting_down(); }
    };
    bool Lingering::s_FinalizedAtShutdown = false;
}
VU2RID_DESCRIBE(AssemblyTest::Lingering) { VU2RID_VIRTUAL(Finalize); }
VU2RID_DESCRIBE(AssemblyTest::Player) {}
VU2RID_DESCRIBE(AssemblyTest::FakeString) {}
VU2RID_DESCRIBE(AssemblyTest::Shared) {}
VU2RID_DESCRIBE(AssemblyTest::OtherShared) {}

// Doubles of two engine utilities, each in an assembly of its own that a
// list names before the engine assembly: a catcher registration that counts
// its calls, and a stack-trace utility that gives every entry a trace, even
// one logged outside script code.
namespace AssemblyTestDoubles
{
    class CountingCatcher : public System::Object
    {
        VU2RID_CLASS(CountingCatcher, System::Object)
    public:
        static int s_Calls;
        static void RegisterUECatcher()
        {
            ++s_Calls;
            ZuvevEngine::UnhandledExceptionHandler::RegisterUECatcher();
        }
    };
    int CountingCatcher::s_Calls = 0;

    class CannedTraces : public System::Object
    {
        VU2RID_CLASS(CannedTraces, System::Object)
    public:
        static System::String* ExtractStackTrace() { return Vu2Rid::NewString("Game.Player:Update()"); }
    };
}
VU2RID_DESCRIBE(AssemblyTestDoubles::CountingCatcher) { VU2RID_METHOD(RegisterUECatcher); }
VU2RID_DESCRIBE(AssemblyTestDoubles::CannedTraces)
{
    VU2RID_METHOD(ExtractStackTrace);
    c.Method<&ZuvevEngine::StackTraceUtility::PostprocessStacktrace>("PostprocessStacktrace");
    c.Method<&ZuvevEngine::StackTraceUtility::ExtractStringFromExceptionInternal>("ExtractStringFromExceptionInternal");
    c.Method<&ZuvevEngine::StackTraceUtility::SetProjectFolder>("SetProjectFolder");
}

namespace
{
    // Classes below the core library's only: queued at load.
    void RegisterScriptAssemblies()
    {
        Vu2RidImage* test = Vu2Rid::RegisterImage("Assembly-Test.dll");
        Vu2Rid::RegisterClass<AssemblyTest::FakeString>(test, "System", "String");
        Vu2Rid::RegisterClass<AssemblyTest::Shared>(test, "Game", "Shared");
        Vu2Rid::RegisterClass<AssemblyTest::Lingering>(test, "", "Lingering");
        Vu2RidImage* other = Vu2Rid::RegisterImage("Assembly-Other.dll");
        Vu2Rid::RegisterClass<AssemblyTest::OtherShared>(other, "Game", "Shared");
        Vu2Rid::RegisterClass<AssemblyTestDoubles::CountingCatcher>(Vu2Rid::RegisterImage("Assembly-CountingCatcher.dll"), "ZuvevEngine",
                                                                    "UnhandledExceptionHandler");
        Vu2Rid::RegisterClass<AssemblyTestDoubles::CannedTraces>(Vu2Rid::RegisterImage("Assembly-CannedTraces.dll"), "ZuvevEngine",
                                                                 "StackTraceUtility");
    }
    const bool s_ScriptingManagerQueued = (Vu2Rid::QueueImageRegistration(RegisterScriptAssemblies), true);

    // The script component, below the engine assembly's MonoBehaviour.
    void RegisterScriptComponent() { Vu2Rid::RegisterClass<AssemblyTest::Player>(Vu2Rid::RegisterImage("Assembly-Test.dll"), "", "Player"); }

    class ScriptAssembliesTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            (void)s_ScriptingManagerQueued;
            RegisterTestImageOnce(RegisterScriptComponent);
            MonoManagerTest::SetUp();
        }
    };

    ScriptingClassPtr EngineClass(const char* name) { return scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", name); }
    ScriptingClassPtr CorlibClass(const char* name) { return scripting_class_from_name(scripting_get_corlib(), "System", name); }

    const std::vector<std::string> kScriptingManagerAssemblies = {"ZuvevEngine.dll", "", "Assembly-Test.dll", "Missing.dll"};
}

TEST_F(ScriptAssembliesTest, LoadAssemblies_GivesOneImagePerName_NullForEmptyAndMissing_AndLogsNothing)
{
    std::vector<std::string> names = {"Assembly-CountingCatcher.dll"};
    names.insert(names.end(), kScriptingManagerAssemblies.begin(), kScriptingManagerAssemblies.end());
    MonoManager& manager = MakeMonoManager(names, false);
    const int catcherCalls = AssemblyTestDoubles::CountingCatcher::s_Calls;
    LogCapture log;
    manager.LoadAssemblies();
    EXPECT_EQ("", log.Text());
    ASSERT_EQ(5u, manager.GetAssemblyCount());
    EXPECT_STREQ("ZuvevEngine.dll", vu2rid_image_get_name(manager.GetImageFromAssemblyIndex(1)));
    EXPECT_EQ(nullptr, manager.GetImageFromAssemblyIndex(2));
    EXPECT_STREQ("Assembly-Test.dll", vu2rid_image_get_name(manager.GetImageFromAssemblyIndex(3)));
    EXPECT_EQ(nullptr, manager.GetImageFromAssemblyIndex(4));
    EXPECT_EQ(3, manager.GetAssemblyIndexFromImage(manager.GetImageFromAssemblyIndex(3)));
    EXPECT_EQ(-1, manager.GetAssemblyIndexFromImage(scripting_get_corlib()));
    EXPECT_EQ(catcherCalls + 1, AssemblyTestDoubles::CountingCatcher::s_Calls) << "the catcher runs once the assemblies are open";
}

TEST_F(ScriptAssembliesTest, Read_FoldsDuplicateScriptReferences)
{
    MonoManager& manager = MakeMonoManager({}, false);
    StoredMonoManager data;
    data.scripts = {{7, 0}, {3, 0}, {7, 0}};
    data.assemblyNames = kScriptingManagerAssemblies;
    const std::vector<uint8_t> bytes = WriteInByteOrder<false>(data);
    ReadFromBytes<false>(bytes, manager);
    EXPECT_EQ(2u, manager.GetScripts().size());
    manager.LoadAssemblies();
    EXPECT_EQ(4u, manager.GetAssemblyCount());
}

TEST_F(ScriptAssembliesTest, GetScriptingClass_CoreLibraryFirst_ThenAssembliesInOrder)
{
    MonoManager& manager = MakeMonoManager({"ZuvevEngine.dll", "Assembly-Test.dll", "Assembly-Other.dll"});
    EXPECT_EQ(CorlibClass("String"), manager.GetScriptingClass("ignored.dll", "System", "String")) << "the core library shadows";
    EXPECT_STREQ("Assembly-Test.dll", scripting_class_get_assemblyname(manager.GetScriptingClass("", "Game", "Shared")));
    EXPECT_EQ(manager.GetScriptingClass("Game", "Shared"), scripting_class_from_fullname("any", "Game", "Shared")) << "the backend asks the manager";
    DestroyManagersInContext();

    MonoManager& reversed = MakeMonoManager({"ZuvevEngine.dll", "Assembly-Other.dll", "Assembly-Test.dll"});
    EXPECT_STREQ("Assembly-Other.dll", scripting_class_get_assemblyname(reversed.GetScriptingClass("", "Game", "Shared")));
    EXPECT_EQ(nullptr, reversed.GetScriptingClass("", "Game", "Missing"));
}

TEST_F(ScriptAssembliesTest, ClassIDTables_MapNativeClassesAndPseudoIDs)
{
    MonoManager& manager = MakeMonoManager(kScriptingManagerAssemblies);
    ScriptingClassPtr player = manager.GetScriptingClass("", "Player");
    ASSERT_NE(nullptr, player);
    const int kMeshRenderer = Object::StringToClassID("MeshRenderer");
    ASSERT_GT(kMeshRenderer, 0);
    struct Case
    {
        const char* what;
        int classID;                  // -1: none
        ScriptingClassPtr klass;
        ScriptingClassPtr tableClass; // ClassIDToScriptingClass(classID)
        int reverse;                  // ClassIDForScriptingClass(klass)
    } cases[] = {
        {"a native class with its own managed class", 4, EngineClass("Transform"), EngineClass("Transform"), 4},
        {"MonoBehaviour", 114, EngineClass("MonoBehaviour"), EngineClass("MonoBehaviour"), 114},
        {"a native class without one: its ancestor's", kMeshRenderer, nullptr, EngineClass("Renderer"), -1},
        {"Int32", -1, CorlibClass("Int32"), nullptr, kScriptingClassIDInt32},
        {"Boolean", -1, CorlibClass("Boolean"), nullptr, kScriptingClassIDBoolean},
        {"Single", -1, CorlibClass("Single"), nullptr, kScriptingClassIDSingle},
        {"Collision", -1, EngineClass("Collision"), nullptr, kScriptingClassIDCollision},
        {"Collision2D", -1, EngineClass("Collision2D"), nullptr, kScriptingClassIDCollision2D},
        {"a script class", -1, player, nullptr, -1},
    };
    for (const Case& c : cases)
    {
        if (c.classID >= 0)
        {
            EXPECT_EQ(c.tableClass, manager.ClassIDToScriptingClass(c.classID)) << c.what;
        }
        if (c.klass != nullptr)
        {
            EXPECT_EQ(c.reverse, manager.ClassIDForScriptingClass(c.klass)) << c.what;
        }
    }
    EXPECT_EQ(Object::StringToClassID("Renderer"), manager.ClassIDForScriptingClass(EngineClass("Renderer")))
        << "the ancestor's class keeps its own ID only";
    EXPECT_EQ(EngineClass("Object"), manager.ClassIDToScriptingClass(0));
    EXPECT_EQ(EngineClass("Renderer"), scripting_object_get_class(Scripting::InstantiateScriptingWrapperForClassID(kMeshRenderer)));
}

TEST_F(ScriptAssembliesTest, Awake_InstallsTheStackTracePreprocessor_AndDestructionRemovesItAndTheSeam)
{
    MakeMonoManager(kScriptingManagerAssemblies);
    EXPECT_NE(nullptr, GetScriptingManagerInterface());
    DestroyManagersInContext();
    EXPECT_EQ(nullptr, GetScriptingManagerInterface());
    EXPECT_EQ(nullptr, scripting_class_from_fullname("", "", "Player"));
}

// Start-up runs in a child process of its own: a runtime starts once per process.
namespace
{
    // A folder of the parent test process's own (children name it by their parent).
    std::string StartupFolder(const char* name)
    {
        const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
        return "/tmp/ScriptingStartup-" + std::to_string(child ? getppid() : getpid()) + "-" + name;
    }

    // Starts the runtime over the folder; exits 0 when it started, 1 when it
    // refused with the reason logged, 2 when it refused silently.
    void StartInChild(const std::string& folder)
    {
        LogCapture log;
        const char* argv[] = {""};
        const bool started = InitializeVu2RidFromMain(folder.c_str(), folder.c_str(), 1, argv);
        std::exit(started ? 0 : log.Contains("global-metadata.dat") ? 1 : 2);
    }

    void WriteFolder(const std::string& folder, bool matching)
    {
        mkdir(folder.c_str(), 0700);
        const std::string file = folder + "/global-metadata.dat";
        if (matching)
        {
            // A started runtime writes what the compiled-in images are.
            Vu2Rid::StartRuntimeForTests();
            std::exit(Vu2Rid::WriteMetadataFile(file.c_str()) ? 0 : 1);
        }
        FILE* out = std::fopen(file.c_str(), "w");
        std::fputs("not the registered metadata\n", out);
        std::fclose(out);
    }
}

TEST(ScriptingStartup, InitializeVu2RidFromMain_AnswersWhetherTheRuntimeStarted)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string matching = StartupFolder("matching"), garbled = StartupFolder("garbled"), missing = StartupFolder("missing");
    EXPECT_EXIT(WriteFolder(matching, true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(StartInChild(matching), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT({ WriteFolder(garbled, false); StartInChild(garbled); }, ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(StartInChild(missing), ::testing::ExitedWithCode(1), "");
    for (const std::string& folder : {matching, garbled})
    {
        std::remove((folder + "/global-metadata.dat").c_str());
        rmdir(folder.c_str());
    }
}

TEST(ScriptingStartup, CleanupVu2Rid_RemovesThePreprocessorAndShutsTheRuntimeDown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Vu2Rid::StartRuntimeForTests();
            EnsureManagerClassesRegistered();
            auto* manager = static_cast<MonoManager*>(Object::Produce(116, 0, kMemManager, kCreateObjectDefault));
            manager->SetAssemblyNames({"Assembly-CannedTraces.dll", "ZuvevEngine.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            LogCapture log;
            DebugStringToFile("before cleanup", 0, "file.cpp", 5, kLog);
            const bool traced = log.Contains("Game.Player:Update()");
            log.Clear();
            // Held by a handle: only the shutdown finalizes it.
            vu2rid_gchandle_new(Vu2Rid::New<AssemblyTest::Lingering>(), false);
            CleanupVu2Rid();
            DebugStringToFile("after cleanup", 0, "file.cpp", 5, kLog);
            const bool untraced = log.Contains("after cleanup") && !log.Contains("Game.Player:Update()");
            const bool shutDown = AssemblyTest::Lingering::s_FinalizedAtShutdown && !vu2rid_is_shutting_down();
            std::exit((traced ? 0 : 1) | (untraced ? 0 : 2) | (shutDown ? 0 : 4));
        },
        ::testing::ExitedWithCode(0), "");
}
