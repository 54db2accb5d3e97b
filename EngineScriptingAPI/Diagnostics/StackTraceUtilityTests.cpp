#include "EngineScriptingAPI/Diagnostics/StackTraceUtility.h"

#include <string>
#include <thread>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::FindMethod;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

// Game classes: a type without namespace, frames of the engine's calls, and
// an exception chain.
class NoNamespaceProbe : public System::Object
{
    VU2RID_CLASS(NoNamespaceProbe, System::Object)
public:
    static System::String* Run() { return StackTraceUtility::ExtractStackTrace(); }
};

namespace DiagnosticsTest
{
    class Probe : public System::Object
    {
        VU2RID_CLASS(Probe, System::Object)
    public:
        // Calls ExtractStackTrace as the engine does: through the runtime,
        // which adds a frame for it.
        static System::String* ThroughTheEngine(int32_t, System::String*)
        {
            Vu2RidMethod* extract = FindMethod(Vu2Rid::ClassOf<StackTraceUtility>(), "ExtractStackTrace");
            return static_cast<System::String*>(vu2rid_runtime_invoke(extract, nullptr, nullptr, nullptr));
        }
        static System::String* Direct(int32_t, System::String*) { return StackTraceUtility::ExtractStackTrace(); }
    };

    class OuterError : public System::Exception
    {
        VU2RID_CLASS(OuterError, System::Exception)
    };
    class InnerError : public System::Exception
    {
        VU2RID_CLASS(InnerError, System::Exception)
    };
}

VU2RID_DESCRIBE(NoNamespaceProbe) { VU2RID_METHOD(Run); }
VU2RID_DESCRIBE(DiagnosticsTest::Probe)
{
    VU2RID_METHOD(ThroughTheEngine);
    VU2RID_METHOD(Direct);
}
VU2RID_DESCRIBE(DiagnosticsTest::OuterError) {}
VU2RID_DESCRIBE(DiagnosticsTest::InnerError) {}

namespace
{
    void RegisterDiagnosticsTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-DiagnosticsTests.dll");
        Vu2Rid::RegisterClass<NoNamespaceProbe>(image, "", "NoNamespaceProbe");
        Vu2Rid::RegisterClass<DiagnosticsTest::Probe>(image, "Game", "Probe");
        Vu2Rid::RegisterClass<DiagnosticsTest::OuterError>(image, "Game", "OuterError");
        Vu2Rid::RegisterClass<DiagnosticsTest::InnerError>(image, "Game", "InnerError");
    }
    const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterDiagnosticsTestImage), true);

    System::String* S(const char* text) { return text != nullptr ? Vu2Rid::NewString(text) : nullptr; }

    System::String* Invoke(Vu2RidClass* klass, const char* method)
    {
        int32_t number = 3;
        void* args[] = {&number, Vu2Rid::NewString("x")};
        Vu2RidException* raised = nullptr;
        auto* result = static_cast<System::String*>(vu2rid_runtime_invoke(FindMethod(klass, method), nullptr, args, &raised));
        EXPECT_EQ(nullptr, raised);
        return result;
    }

    template<class E>
    E* Raised(const char* message, const char* stack, System::Exception* inner = nullptr)
    {
        E* e = Vu2Rid::New<E>(S(message), inner);
        e->m_StackTrace = S(stack);
        return e;
    }

    struct Extracted
    {
        std::string message;
        std::string stack;
    };
    Extracted Extract(System::Object* exception)
    {
        System::String* message = nullptr;
        System::String* stack = nullptr;
        System::String* result = StackTraceUtility::ExtractStringFromExceptionInternal(exception, message, stack);
        EXPECT_EQ(stack, result);
        return {U8(message), U8(stack)};
    }

    // Keeps the process-wide project folder as the engine left it.
    class StackTraces : public ScriptSide
    {
    protected:
        void SetUp() override
        {
            ScriptSide::SetUp();
            m_Folder = StackTraceUtility::s_ProjectFolder;
        }
        void TearDown() override { StackTraceUtility::SetProjectFolder(m_Folder); }
        System::String* m_Folder = nullptr;
    };
}

TEST_F(StackTraces, ExtractStackTrace_WritesOneLinePerScriptFrame_WithoutItsOwnFrame)
{
    // A parameterless method of a type without namespace.
    EXPECT_EQ("NoNamespaceProbe:Run()\n", U8(Invoke(Vu2Rid::ClassOf<NoNamespaceProbe>(), "Run")));
    // The frame the engine's call of ExtractStackTrace adds is left out; a
    // direct call adds none, and the caller's frame stays.
    EXPECT_EQ("Game.Probe:ThroughTheEngine(Int32, String)\n", U8(Invoke(Vu2Rid::ClassOf<DiagnosticsTest::Probe>(), "ThroughTheEngine")));
    EXPECT_EQ("Game.Probe:Direct(Int32, String)\n", U8(Invoke(Vu2Rid::ClassOf<DiagnosticsTest::Probe>(), "Direct")));
    EXPECT_EQ("", U8(StackTraceUtility::ExtractStackTrace())) << "no script frame at all";
}

TEST_F(StackTraces, FrameLine_WithAFile_HasTheLocationWithoutTheProjectFolder_ExceptForTheLocationlessTypes)
{
    auto* method = Vu2Rid::MethodInfoOf(FindMethod(Vu2Rid::ClassOf<DiagnosticsTest::Probe>(), "Direct"));
    auto line = [&](const char* nameSpace, const char* type, const char* file) {
        System::Text::StringBuilder* text = System::Text::StringBuilder::New(16);
        StackTraceUtility::AppendFrameLine(text, S(nameSpace), S(type), method, S(file), 42);
        return U8(text->ToString());
    };
    StackTraceUtility::SetProjectFolder(S("/work/game/"));
    EXPECT_EQ("Game.Probe:Direct(Int32, String) (at Assets/Probe.cs:42)\n", line("Game", "Probe", "/work/game/Assets/Probe.cs"));
    EXPECT_EQ("Game.Probe:Direct(Int32, String) (at /elsewhere/Probe.cs:42)\n", line("Game", "Probe", "/elsewhere/Probe.cs"));
    EXPECT_EQ("Probe:Direct(Int32, String) (at x.cs:42)\n", line("", "Probe", "x.cs"));
    EXPECT_EQ("Game.Probe:Direct(Int32, String)\n", line("Game", "Probe", "")) << "an empty file name is no location";
    for (const char* type : {"Debug", "Logger", "DebugLogHandler", "StackTraceUtility"})
    {
        const std::string bare = std::string("ZuvevEngine.") + type + ":Direct(Int32, String)\n";
        EXPECT_EQ(bare, line("ZuvevEngine", type, "/work/game/Assets/Log.cs")) << type;
        EXPECT_EQ(bare, line("ZuvevEngine", type, nullptr)) << type;
    }
    EXPECT_EQ("Other.Debug:Direct(Int32, String) (at Log.cs:42)\n", line("Other", "Debug", "/work/game/Log.cs")) << "the namespace counts";
}

TEST_F(StackTraces, ExceptionText_TwoLevels_GivesTheInnermostMessageAndTheChainInnermostFirst)
{
    auto* inner = Raised<DiagnosticsTest::InnerError>("b", "  at Game.Deep.Throw ()");
    auto* outer = Raised<DiagnosticsTest::OuterError>("a", "  at Game.Shallow.Catch ()", inner);
    Extracted two = Extract(outer);
    EXPECT_EQ("InnerError: b", two.message);
    EXPECT_EQ("  at Game.Deep.Throw ()\nRethrow as OuterError: a\n  at Game.Shallow.Catch ()\n", two.stack);

    auto* outermost = Raised<DiagnosticsTest::OuterError>("top", "  at Game.Top.Run ()", outer);
    Extracted three = Extract(outermost);
    EXPECT_EQ("InnerError: b", three.message);
    EXPECT_EQ("  at Game.Deep.Throw ()\nRethrow as OuterError: a\n  at Game.Shallow.Catch ()\nRethrow as OuterError: top\n  at Game.Top.Run ()\n",
              three.stack);

    // A level without stack text joins as an empty one.
    Extracted bare = Extract(Raised<DiagnosticsTest::OuterError>("a", nullptr, Raised<DiagnosticsTest::InnerError>("b", "  at Game.X ()")));
    EXPECT_EQ("  at Game.X ()\nRethrow as OuterError: a\n\n", bare.stack);
}

TEST_F(StackTraces, ExceptionText_ABlankMessageGivesTheTypeNameAlone_AndANonExceptionRaises)
{
    EXPECT_EQ("InnerError", Extract(Raised<DiagnosticsTest::InnerError>("", nullptr)).message);
    EXPECT_EQ("InnerError", Extract(Raised<DiagnosticsTest::InnerError>(" \t ", nullptr)).message);
    EXPECT_EQ("InnerError:  padded ", Extract(Raised<DiagnosticsTest::InnerError>(" padded ", nullptr)).message) << "kept untrimmed";
    EXPECT_EQ("InnerError: Exception of type 'Game.InnerError' was thrown.", Extract(Raised<DiagnosticsTest::InnerError>(nullptr, nullptr)).message)
        << "the default message";
    EXPECT_EQ("\n", Extract(Raised<DiagnosticsTest::InnerError>("x", nullptr)).stack);

    System::String* message = nullptr;
    System::String* stack = nullptr;
    EXPECT_EQ("ArgumentException: ExtractStringFromExceptionInternal called with null exception",
              MessageRaisedBy([&] { StackTraceUtility::ExtractStringFromExceptionInternal(nullptr, message, stack); }));
    EXPECT_EQ("ArgumentException: ExtractStringFromExceptionInternal called with an exception that was not of type System.Exception",
              MessageRaisedBy([&] { StackTraceUtility::ExtractStringFromExceptionInternal(S("text"), message, stack); }));
}

TEST_F(StackTraces, Postprocess_CleansTheRuntimesFrameText)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool strip;
        const char* cleaned;
    };
    const Case cases[] = {
        {"blank lines", "  \n\t\n \n", true, ""},
        {"runtime frames", "  at Game.Mover.Update ()\n  at Game.Mover.Step (System.Int32, System.Single)", true,
         "Game.Mover.Update ()\nGame.Mover.Step (System.Int32, System.Single)\n"},
        {"formatted frames", "Game.Mover:Update()\n", true, "Game.Mover:Update()\n"},
        {"two system lines before a game line", "at System.A.B () (at a.cs:1)\nat System.C.D () (at c.cs:2)\nat Game.E ()", true,
         "System.C.D ()\nGame.E ()\n"},
        {"a run of logging frames", "at ZuvevEngine.DebugLogHandler.Internal_Log ()\nat ZuvevEngine.Logger.Log ()\nat ZuvevEngine.Debug.Log (System.Object) (at Debug.cs:9)\nat Game.E ()",
         true, "ZuvevEngine.Debug.Log (System.Object)\nGame.E ()\n"},
        {"the last line is never a system line", "at Game.E ()\nat System.A.B () (at a.cs:1)", true, "Game.E ()\nSystem.A.B () (at a.cs:1)\n"},
        {"system lines kept without strip", "at System.A.B ()\nat System.C.D ()\nat Game.E ()", false, "System.A.B ()\nSystem.C.D ()\nGame.E ()\n"},
        {"bracketed lines go with strip", "at Game.E ()\n[Game.cs line 3]\nat Game.F ()", true, "Game.E ()\nGame.F ()\n"},
        {"bracketed lines stay without strip", "at Game.E ()\n[Game.cs line 3]", false, "Game.E ()\n[Game.cs line 3]\n"},
        {"the editor boundary ends the text", "at Game.E ()\nat ZuvevEditor.Host.Run ()\nat Game.F ()", true, "Game.E ()\n"},
        {"the editor boundary stays without strip", "at Game.E ()\nat ZuvevEditor.Host.Run ()\nat Game.F ()", false,
         "Game.E ()\nZuvevEditor.Host.Run ()\nGame.F ()\n"},
        {"unmanaged and generated frames", "at <unmanaged frame> 0x1234\nat Game.E ()\nat <runtime invoke wrapper> Game.X ()\n<delegate invoke wrapper>\nat <unknown method>", false,
         "Game.E ()\n"},
        {"offset and location", "at Game.A (System.Int32) [0x0001c] in C:\\dir\\file.cs:12", true, "Game.A (System.Int32) (at C:/dir/file.cs:12)\n"},
        {"unknown file", "at Game.A () [0x0001c] in <unknown file>:0", true, "Game.A ()\n"},
        {"back-slashes", "at Game.A ()\nsome\\path\\text", false, "Game.A ()\nsome/path/text\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cleaned, U8(StackTraceUtility::PostprocessStacktrace(S(c.text), c.strip))) << c.name;
    EXPECT_EQ("", U8(StackTraceUtility::PostprocessStacktrace(nullptr, true)));
    EXPECT_NE(nullptr, StackTraceUtility::PostprocessStacktrace(nullptr, true)) << "an empty string, not null";

    StackTraceUtility::SetProjectFolder(S("/work/game/"));
    EXPECT_EQ("Game.A () (at Assets/a.cs:3)\n", U8(StackTraceUtility::PostprocessStacktrace(S("at Game.A () [0x0] in /work/game/Assets/a.cs:3"), true)));
    StackTraceUtility::SetProjectFolder(S("VU2RIDTOBEIMPLEMENTED"));
    EXPECT_EQ("Game.A () (at /work/game/a.cs:3)\n", U8(StackTraceUtility::PostprocessStacktrace(S("at Game.A ()  in /work/game/a.cs:3"), true)))
        << "the engine's folder matches no path";
}

TEST_F(StackTraces, SystemLines_AreTheClassLibrarysAndTheLoggingPathsFrames)
{
    for (const char* line : {"at System.Collections.Generic.List`1.Add (T)", "at ZuvevEngine.Debug.Log (System.Object)",
                             "at ZuvevEngine.Logger.Log (ZuvevEngine.LogType, System.Object)", "at ZuvevEngine.DebugLogHandler.Internal_Log ()",
                             "at ZuvevEngine.StackTraceUtility.ExtractStackTrace ()"})
        EXPECT_TRUE(StackTraceUtility::IsSystemStacktraceType(S(line))) << line;
    for (const char* line : {"at Game.Mover.Update ()", "at ZuvevEngine.DebugX.Log ()", "System.A.B ()", ""})
        EXPECT_FALSE(StackTraceUtility::IsSystemStacktraceType(S(line))) << line;
}

TEST_F(StackTraces, Postprocess_OnAWorkerThread_WhileTheFolderIsSet_SeesTheOldOrTheNewFolder)
{
    StackTraceUtility::SetProjectFolder(nullptr);
    std::string cleaned;
    std::thread worker([&] {
        Vu2RidThread* thread = vu2rid_thread_attach(vu2rid_domain_get());
        for (int i = 0; i < 200; ++i)
            cleaned = U8(StackTraceUtility::PostprocessStacktrace(S("at Game.A ()  in /work/game/a.cs:3"), true));
        vu2rid_thread_detach(thread);
    });
    StackTraceUtility::SetProjectFolder(S("/work/game/"));
    worker.join();
    EXPECT_TRUE(cleaned == "Game.A () (at a.cs:3)\n" || cleaned == "Game.A () (at /work/game/a.cs:3)\n") << cleaned;
}
