#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"

// Marked static methods of an engine class and of a script class; each call is recorded.
namespace RunOnLoadScripts
{
    std::vector<std::string> s_Calls;

    class EngineSide : public System::Object
    {
        VU2RID_CLASS(EngineSide, System::Object)
    public:
        static void Before() { s_Calls.push_back("engine before"); }
        static void After() { s_Calls.push_back("engine after"); }
    };
    class ScriptSide : public System::Object
    {
        VU2RID_CLASS(ScriptSide, System::Object)
    public:
        static void Before() { s_Calls.push_back("script before"); }
        static void Throws() { Vu2Rid::RaiseException("System", "InvalidOperationException", "run-on-load failed"); }
        static void After() { s_Calls.push_back("script after"); }
    };
}
VU2RID_DESCRIBE(RunOnLoadScripts::EngineSide)
{
    VU2RID_METHOD(Before);
    VU2RID_METHOD(After);
}
VU2RID_DESCRIBE(RunOnLoadScripts::ScriptSide)
{
    VU2RID_METHOD(Before);
    VU2RID_METHOD(Throws);
    VU2RID_METHOD(After);
}

namespace
{
    void RegisterRunOnLoadImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-RunOnLoadTest.dll");
        Vu2Rid::RegisterClass<RunOnLoadScripts::EngineSide>(image, "RunOnLoad", "EngineSide");
        Vu2Rid::RegisterClass<RunOnLoadScripts::ScriptSide>(image, "RunOnLoad", "ScriptSide");
    }

    typedef RuntimeInitializeOnLoadManager Manager;

    class RunOnLoadTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(RegisterRunOnLoadImage);
            MonoManagerTest::SetUp();
            MakeMonoManager({"ZuvevEngine.dll", "Assembly-RunOnLoadTest.dll"});
            m_Manager = MakeManager<Manager>(ManagerContext::kRuntimeInitializeOnLoadManager);
            m_Manager->m_AssemblyNames = {"Assembly-RunOnLoadTest.dll", "Stripped.dll"};
            m_Manager->m_NamespaceNames = {"RunOnLoad", ""};
            m_Manager->m_ClassInfos = {Info(0, 0, "EngineSide"), Info(0, 0, "ScriptSide"), Info(1, 1, "StrippedClass")};
            // 0 engine before, 1 engine after, 2 script before, 3 throws, 4 script after,
            // 5 a stripped class, 6 a missing method.
            m_Manager->m_ClassMethodInfos = {Method(0, "Before"), Method(0, "After"), Method(1, "Before"), Method(1, "Throws"),
                                             Method(1, "After"), Method(2, "Before"), Method(1, "Missing")};
            m_Manager->m_BeforeZuvevMethodExecutionOrders = {0};
            m_Manager->m_AfterZuvevMethodExecutionOrders = {1};
            m_Manager->m_BeforeMethodExecutionOrders = {5, 3, 6, 2};
            m_Manager->m_AfterMethodExecutionOrders = {4};
            RunOnLoadScripts::s_Calls.clear();
            // What the class pass of the engine's start-up does.
            Manager::InitializeClass();
        }
        void TearDown() override
        {
            Manager::CleanupClass();
            MonoManagerTest::TearDown();
        }

        static Manager::ClassInfo Info(int assembly, int nameSpace, const char* name)
        {
            Manager::ClassInfo info;
            info.m_AssemblyNameIndex = assembly;
            info.m_NamespaceIndex = nameSpace;
            info.m_ClassName = name;
            return info;
        }
        static Manager::ClassMethodInfo Method(int classIndex, const char* name)
        {
            Manager::ClassMethodInfo method;
            method.m_ClassIndex = classIndex;
            method.m_MethodName = name;
            return method;
        }
        // The scene load's two moments with the loading mode.
        static void LoadScene(int loadingMode)
        {
            AwakeFromLoadQueue queue(kMemTempAlloc);
            GlobalCallbacks::Get().beforeSceneAwake.Invoke(0, queue, loadingMode);
            RunOnLoadScripts::s_Calls.push_back("awake calls");
            GlobalCallbacks::Get().afterSceneAwake.Invoke(0, queue, loadingMode);
        }

        Manager* m_Manager = nullptr;
    };
}

TEST_F(RunOnLoadTest, TheFirstScenesLoadingModes_RunEngineBeforeScriptMethods_AroundTheAwakeCalls)
{
    const std::vector<std::string> expected = {"engine before", "script before", "awake calls", "engine after", "script after"};
    for (int mode : {2, 4})
    {
        RunOnLoadScripts::s_Calls.clear();
        LogCapture log;
        LoadScene(mode);
        EXPECT_EQ(expected, RunOnLoadScripts::s_Calls) << "mode " << mode;
        EXPECT_EQ(1u, log.Count("InvalidOperationException: run-on-load failed")) << "the throwing method is logged, the rest run";
        EXPECT_FALSE(log.Contains("StrippedClass")) << "a missing class is skipped silently";
        EXPECT_FALSE(log.Contains("Missing")) << "a missing method is skipped silently";
    }
    for (int mode : {0, 1})
    {
        RunOnLoadScripts::s_Calls.clear();
        LoadScene(mode);
        EXPECT_EQ(std::vector<std::string>{"awake calls"}, RunOnLoadScripts::s_Calls) << "mode " << mode << " runs none";
    }
}

TEST_F(RunOnLoadTest, IndicesOutsideTheStoredLists_AreSkipped)
{
    m_Manager->m_BeforeZuvevMethodExecutionOrders = {-1, 99, 0};
    m_Manager->m_ClassMethodInfos[2].m_ClassIndex = 42;
    m_Manager->m_BeforeMethodExecutionOrders = {2};
    m_Manager->ExecuteInitializeOnLoad(Manager::kBeforeSceneAwake);
    EXPECT_EQ(std::vector<std::string>{"engine before"}, RunOnLoadScripts::s_Calls);
}

TEST_F(RunOnLoadTest, StoredForm_RoundTripsInFieldOrder)
{
    ObjectFields<Manager> written{*m_Manager};
    const std::vector<uint8_t> bytes = WriteInByteOrder<false>(written);
    Manager* read = MakeManager<Manager>();
    ObjectFields<Manager> readBack{*read};
    ReadFromBytes<false>(bytes, readBack);
    EXPECT_EQ(m_Manager->m_AssemblyNames, read->m_AssemblyNames);
    EXPECT_EQ(m_Manager->m_NamespaceNames, read->m_NamespaceNames);
    ASSERT_EQ(3u, read->m_ClassInfos.size());
    EXPECT_EQ("StrippedClass", read->m_ClassInfos[2].m_ClassName);
    EXPECT_EQ(1, read->m_ClassInfos[2].m_NamespaceIndex);
    ASSERT_EQ(7u, read->m_ClassMethodInfos.size());
    EXPECT_EQ("Missing", read->m_ClassMethodInfos[6].m_MethodName);
    EXPECT_EQ((std::vector<int32_t>{5, 3, 6, 2}), read->m_BeforeMethodExecutionOrders);
    EXPECT_EQ(std::vector<int32_t>{4}, read->m_AfterMethodExecutionOrders);
    // Hand-counted: the two name vectors (4 + 4+28 + 4+4+12; 4 + 4+12 + 4+0),
    // three class records of 4+4+(4+name, padded)+4+4+(bool, padded) each, seven method
    // records of 4+(4+name, padded)+4, and the four order lists.
    const size_t names = (4 + 4 + 28 + 4 + 12) + (4 + 4 + 12 + 4);
    const size_t classes = 4 + 3 * 24 + (12 + 12 + 16);
    const size_t methods = 4 + 7 * 12 + (8 + 8 + 8 + 8 + 8 + 8 + 8);
    const size_t orders = (4 + 4) + (4 + 4) + (4 + 16) + (4 + 4);
    EXPECT_EQ(names + classes + methods + orders, bytes.size());
}
