#include "Runtime/Scripting/ScriptingInvocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "EngineScriptingAPI/Diagnostics/StackTraceUtility.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

// Script methods that record what they receive, and one that throws.
namespace InvocationTest
{
    struct Pair
    {
        VU2RID_STRUCT(Pair);
        int32_t a;
        float b;
    };
    enum class Mood : int32_t { Calm = 0, Angry = 3 };

    struct Received
    {
        bool flag;
        int32_t number;
        float real;
        std::string text;
        System::Object* object;
        Pair pair;
        int32_t arrayLength;
        Mood mood;
        int64_t big;
        void* pointer;
        int32_t first;
        int32_t second;
    };
    Received s_Received;

    class Calls : public System::Object
    {
        VU2RID_CLASS(Calls, System::Object)
    public:
        static void Ten(bool flag, int32_t number, float real, System::String* text, System::Object* object, Pair pair,
                        Vu2Rid::ArrayOf<int32_t> array, Mood mood, int64_t big, void* pointer)
        {
            s_Received.flag = flag;
            s_Received.number = number;
            s_Received.real = real;
            s_Received.text.clear();
            for (int32_t i = 0; text != nullptr && i < vu2rid_string_length(text); ++i)
                s_Received.text += static_cast<char>(vu2rid_string_chars(text)[i]);
            s_Received.object = object;
            s_Received.pair = pair;
            s_Received.arrayLength = static_cast<int32_t>(array.Length());
            s_Received.mood = mood;
            s_Received.big = big;
            s_Received.pointer = pointer;
        }
        static int32_t Two(int32_t first, int32_t second)
        {
            s_Received.first = first;
            s_Received.second = second;
            return first + second;
        }
        static bool Throws() { Vu2Rid::RaiseException("System", "InvalidOperationException", "thrown by script"); }
        static int32_t ThrowsInt() { Vu2Rid::RaiseException("System", "InvalidOperationException", "thrown by script"); }
        static bool Yes() { return true; }
        // Logs from script code, so the entry has script frames to trace.
        static void Log(int32_t mode) { DebugStringToFile("a script's message", 0, "Player.cs", 12, mode); }
    };
}

// Fault injection: the engine's stack-trace utility with operations that
// throw on request, in an assembly of its own that a list names before the
// engine assembly.
namespace InvocationTestDoubles
{
    struct Failures
    {
        bool extract = false;
        bool extractFromException = false;
        bool postprocess = false;
    };
    Failures s_Failures;

    class FailingStackTraceUtility : public System::Object
    {
        VU2RID_CLASS(FailingStackTraceUtility, System::Object)
    public:
        static System::String* ExtractStackTrace()
        {
            if (s_Failures.extract)
                Vu2Rid::RaiseException("System", "InvalidOperationException", "thrown while tracing");
            return ZuvevEngine::StackTraceUtility::ExtractStackTrace();
        }
        static System::String* PostprocessStacktrace(System::String* trace, bool strip)
        {
            if (s_Failures.postprocess)
                Vu2Rid::RaiseException("System", "InvalidOperationException", "thrown while tracing");
            return ZuvevEngine::StackTraceUtility::PostprocessStacktrace(trace, strip);
        }
        static void ExtractStringFromExceptionInternal(System::Object* exception, System::String*& message, System::String*& stackTrace)
        {
            if (s_Failures.extractFromException)
                Vu2Rid::RaiseException("System", "ArgumentException", "thrown while extracting");
            ZuvevEngine::StackTraceUtility::ExtractStringFromExceptionInternal(exception, message, stackTrace);
        }
        static void SetProjectFolder(System::String* folder) { ZuvevEngine::StackTraceUtility::SetProjectFolder(folder); }
    };
}
VU2RID_DESCRIBE(InvocationTest::Pair)
{
    VU2RID_FIELD(a);
    VU2RID_FIELD(b);
}
VU2RID_DESCRIBE(InvocationTest::Calls)
{
    VU2RID_METHOD(Ten);
    VU2RID_METHOD(Two);
    VU2RID_METHOD(Throws);
    VU2RID_METHOD(ThrowsInt);
    VU2RID_METHOD(Yes);
    VU2RID_METHOD(Log);
}
VU2RID_DESCRIBE(InvocationTestDoubles::FailingStackTraceUtility)
{
    VU2RID_METHOD(ExtractStackTrace);
    VU2RID_METHOD(PostprocessStacktrace);
    VU2RID_METHOD(ExtractStringFromExceptionInternal);
    VU2RID_METHOD(SetProjectFolder);
}

namespace
{
    void RegisterInvocationTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-InvocationTest.dll");
        Vu2Rid::RegisterValueType<InvocationTest::Pair>(image, "InvocationTest", "Pair");
        Vu2Rid::RegisterValueType<InvocationTest::Mood>(image, "InvocationTest", "Mood");
        Vu2Rid::RegisterClass<InvocationTest::Calls>(image, "InvocationTest", "Calls");
        Vu2Rid::RegisterClass<InvocationTestDoubles::FailingStackTraceUtility>(Vu2Rid::RegisterImage("Assembly-FailingTraces.dll"),
                                                                              "ZuvevEngine", "StackTraceUtility");
    }
    const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterInvocationTestImage), true);

    class ScriptingInvocationTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            (void)s_Queued;
            MonoManagerTest::SetUp();
            InvocationTestDoubles::s_Failures = {};
            MakeMonoManager(Assemblies());
        }
        void TearDown() override
        {
            InvocationTestDoubles::s_Failures = {};
            MonoManagerTest::TearDown();
        }
        virtual std::vector<std::string> Assemblies() const { return {"ZuvevEngine.dll", "Assembly-InvocationTest.dll"}; }
        static ScriptingClassPtr Calls() { return scripting_class_from_fullname("", "InvocationTest", "Calls"); }
        // Calls.Log(mode) from script code.
        static void LogFromScript(int mode)
        {
            ScriptingInvocation log(Calls(), "Log");
            log.Arguments().AddInt(mode);
            log.Invoke();
        }
    };

    // The stack-trace utility that throws on request shadows the engine's.
    class ScriptingInvocationFailureTest : public ScriptingInvocationTest
    {
    protected:
        std::vector<std::string> Assemblies() const override
        {
            return {"Assembly-FailingTraces.dll", "ZuvevEngine.dll", "Assembly-InvocationTest.dll"};
        }
    };

    // What the log's message callback sees: the entries of the exception
    // kind and their stripped traces.
    struct LoggedExceptions
    {
        static std::vector<std::string>& Stripped()
        {
            static std::vector<std::string> s_Stripped;
            return s_Stripped;
        }
        static void Record(const char*, const char* stripped, int type, bool)
        {
            if (type == LogType_Exception)
                Stripped().push_back(stripped);
        }
        LoggedExceptions()
        {
            Stripped().clear();
            GlobalCallbacks::Get().logMessage.Register(&Record);
        }
        ~LoggedExceptions() { GlobalCallbacks::Get().logMessage.Unregister(&Record); }
    };
}

TEST_F(ScriptingInvocationTest, TenArgumentsOfMixedKinds_ReachTheMethodEachByItsKind)
{
    InvocationTest::Pair pair{7, 2.5f};
    int marker = 0;
    ScriptingObjectPtr object = scripting_object_new(Calls());
    ScriptingArrayPtr array = scripting_array_new(scripting_class_from_name(scripting_get_corlib(), "System", "Int32"), 4, 3);
    ScriptingInvocation invocation(Calls(), "Ten");
    ScriptingArguments& arguments = invocation.Arguments();
    arguments.AddBoolean(true);
    arguments.AddInt(-42);
    arguments.AddFloat(1.25f);
    arguments.AddString("text");
    arguments.AddObject(object);
    arguments.AddStruct(&pair);
    arguments.AddArray(array);
    arguments.AddEnum(3);
    arguments.AddInt64(1ll << 40);
    arguments.AddIntPtr(&marker);
    EXPECT_TRUE(invocation.Check());
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    ASSERT_EQ(nullptr, exception);
    const InvocationTest::Received& r = InvocationTest::s_Received;
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(-42, r.number);
    EXPECT_EQ(1.25f, r.real);
    EXPECT_EQ("text", r.text);
    EXPECT_EQ(object, r.object);
    EXPECT_EQ(7, r.pair.a);
    EXPECT_EQ(2.5f, r.pair.b);
    EXPECT_EQ(3, r.arrayLength);
    EXPECT_EQ(InvocationTest::Mood::Angry, r.mood);
    EXPECT_EQ(1ll << 40, r.big);
    EXPECT_EQ(&marker, r.pointer);
}

TEST_F(ScriptingInvocationTest, AdjustArgumentsToMatchMethod_DropsTheTrailingArguments)
{
    ScriptingInvocation invocation(Calls(), "Two");
    invocation.Arguments().AddInt(3);
    invocation.Arguments().AddInt(4);
    invocation.Arguments().AddInt(5);
    EXPECT_FALSE(invocation.Check());
    EXPECT_EQ(nullptr, invocation.InvokeChecked()) << "a failed check calls nothing";
    invocation.AdjustArgumentsToMatchMethod();
    EXPECT_EQ(2, invocation.Arguments().GetCount());
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(7, invocation.Invoke<int>(&exception));
    EXPECT_EQ(3, InvocationTest::s_Received.first);
    EXPECT_EQ(4, InvocationTest::s_Received.second);
}

TEST_F(ScriptingInvocationTest, AThrowingMethod_GivesANullResultAndOneExceptionEntry)
{
    LogCapture log;
    LoggedExceptions exceptions;
    ScriptingInvocation invocation(Calls(), "Throws");
    invocation.objectInstanceIDContextForException = 1234;
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(nullptr, invocation.Invoke(&exception));
    EXPECT_NE(nullptr, exception);
    EXPECT_EQ(exception, invocation.exception);
    EXPECT_FALSE(invocation.Invoke<bool>(&exception));
    ScriptingInvocation throwsInt(Calls(), "ThrowsInt");
    EXPECT_EQ(0, throwsInt.Invoke<int>(&exception));
    // The engine assembly's utility gives the runtime's frame text, and its cleaned form to the callback.
    EXPECT_EQ(2u, log.Count("InvalidOperationException: thrown by script\n  at InvocationTest.Calls.Throws ()\n")) << log.Text();
    EXPECT_EQ(1u, log.Count("InvalidOperationException: thrown by script\n  at InvocationTest.Calls.ThrowsInt ()\n")) << log.Text();
    EXPECT_EQ((std::vector<std::string>{"InvocationTest.Calls.Throws ()\n", "InvocationTest.Calls.Throws ()\n", "InvocationTest.Calls.ThrowsInt ()\n"}),
              LoggedExceptions::Stripped());
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(3u, entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(0x20104, entries[i].mode) << i;
        EXPECT_EQ(i < 2 ? 1234 : 0, entries[i].instanceID) << "the context of the invocation that threw, entry " << i;
    }

    ScriptingInvocation yes(Calls(), "Yes");
    EXPECT_TRUE(yes.Invoke<bool>(&exception));
    EXPECT_EQ(nullptr, yes.exception);
}

TEST_F(ScriptingInvocationTest, WithLoggingOff_NothingIsLoggedAndTheExceptionIsKept)
{
    LogCapture log;
    ScriptingInvocation invocation(Calls(), "Throws");
    invocation.logException = false;
    EXPECT_EQ(nullptr, invocation.Invoke());
    EXPECT_NE(nullptr, invocation.exception);
    EXPECT_EQ("", log.Text());
}

TEST_F(ScriptingInvocationTest, LogException_PrefixLeadsTheCondition)
{
    ScriptingInvocation invocation(Calls(), "Throws");
    invocation.logException = false;
    invocation.Invoke();
    LogCapture log;
    Scripting::LogException(invocation.exception, 0, "In Update: ");
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(0u, log.Entries()[0].text.find("In Update: InvalidOperationException: thrown by script")) << log.Text();
}

TEST_F(ScriptingInvocationTest, ANullMethod_CallsNothing)
{
    LogCapture log;
    ScriptingInvocation byName("ZuvevEngine.dll", "InvocationTest", "Calls", "Missing");
    ScriptingInvocation byClass(nullptr, "Two");
    for (ScriptingInvocation* invocation : {&byName, &byClass})
    {
        EXPECT_TRUE(invocation->method.IsNull());
        ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(1);
        EXPECT_EQ(nullptr, invocation->Invoke(&exception));
        EXPECT_EQ(nullptr, exception);
    }
    EXPECT_EQ("", log.Text());
}

TEST_F(ScriptingInvocationFailureTest, StackTraceFailures_ArePrintedOrLoggedWithTheirTexts)
{
    ScriptingInvocation invocation(Calls(), "Throws");
    invocation.logException = false;
    invocation.Invoke();
    struct Case { const char* what; bool InvocationTestDoubles::Failures::*failure; const char* text; } cases[] = {
        {"extracting the exception's text throws", &InvocationTestDoubles::Failures::extractFromException,
         "Couldn't extract exception string from exception (another exception of class 'ArgumentException' was thrown while processing the stack trace)"},
        {"post-processing throws", &InvocationTestDoubles::Failures::postprocess, "Failed to postprocess stacktrace\n"},
    };
    for (const Case& c : cases)
    {
        InvocationTestDoubles::s_Failures = {};
        InvocationTestDoubles::s_Failures.*c.failure = true;
        LogCapture log;
        Scripting::LogException(invocation.exception, 0, "");
        EXPECT_EQ(1u, log.Count(c.text)) << c.what << ": " << log.Text();
    }
    InvocationTestDoubles::s_Failures = {};
    InvocationTestDoubles::s_Failures.extract = true;
    LogCapture log;
    LogFromScript(kLog);
    EXPECT_EQ(1u, log.Count("Failed to extract vu2rid stacktrace from Log message\n")) << log.Text();
}

TEST_F(ScriptingInvocationTest, Preprocessor_AddsTheTraceOnTheMainThreadOnly)
{
    const char* const kFrame = "InvocationTest.Calls:Log(Int32)";
    struct Case { const char* what; int mode; bool worker; const char* expected; const char* absent; } cases[] = {
        {"a plain entry gets the trace with file and line", kLog, false, "[Player.cs line 12]", nullptr},
        {"mode bit 0x4000 leaves file and line out", kLog | kMayIgnoreLineNumber, false, kFrame, "[Player.cs line 12]"},
        {"mode bit 0x40000 gets no trace", kLog | 0x40000, false, nullptr, kFrame},
        {"a worker thread gets no trace", kLog, true, nullptr, kFrame},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        if (c.worker)
            std::thread([&] {
                AttachScriptingThread(scripting_domain_get());
                LogFromScript(c.mode);
                DetachScriptingThread(nullptr);
            }).join();
        else
            LogFromScript(c.mode);
        ASSERT_TRUE(log.Contains("a script's message")) << c.what;
        if (c.expected != nullptr)
        {
            EXPECT_TRUE(log.Contains(kFrame)) << c.what << ": " << log.Text();
            EXPECT_TRUE(log.Contains(c.expected)) << c.what << ": " << log.Text();
        }
        if (c.absent != nullptr)
        {
            EXPECT_FALSE(log.Contains(c.absent)) << c.what << ": " << log.Text();
        }
    }
    LogCapture log;
    DebugStringToFile("a native message", 0, "file.cpp", 1, kLog);
    EXPECT_FALSE(log.Contains("[file.cpp line 1]")) << "no script frames, no trace: " << log.Text();
}

TEST(ScriptingStackTraces, TheFirstTraceOfTheProcess_SetsTheProjectFolderOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Vu2Rid::StartRuntimeForTests();
            EnsureManagerClassesRegistered();
            auto* manager = static_cast<MonoManager*>(Object::Produce(116, 0, kMemManager, kCreateObjectDefault));
            manager->SetAssemblyNames({"ZuvevEngine.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            System::String*& folder = ZuvevEngine::StackTraceUtility::s_ProjectFolder;
            const bool unsetBefore = folder == nullptr;
            std::string stripped;
            PostprocessStacktrace("first", stripped);
            const bool setFirst = folder != nullptr && std::string(scripting_cpp_string_for(folder).c_str()) == "VU2RIDTOBEIMPLEMENTED";
            // A second setting would overwrite this one.
            folder = Vu2Rid::NewString("kept");
            PostprocessStacktrace("second", stripped);
            DebugStringToFile("third", 0, "file.cpp", 1, kLog);
            const bool once = std::string(scripting_cpp_string_for(folder).c_str()) == "kept";
            std::exit((unsetBefore ? 0 : 1) | (setFirst ? 0 : 2) | (once ? 0 : 4) | (stripped == "second\n" ? 0 : 8));
        },
        ::testing::ExitedWithCode(0), "");
}
