#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    struct CallbackRecord
    {
        std::string message;
        std::string stackTrace;
        int logType;
        bool mainThread;
    };
    std::vector<CallbackRecord> s_CallbackRecords;

    void RecordLogMessage(const char* message, const char* stackTrace, int logType, bool mainThread)
    {
        s_CallbackRecords.push_back(CallbackRecord{message, stackTrace, logType, mainThread});
    }

    const char* s_PreprocessorTrace = nullptr;
    void TracePreprocessor(const char*, std::string& stripped, std::string& full, int, std::string& file, int* line, int, int)
    {
        stripped = "stripped";
        full = s_PreprocessorTrace;
        file = "Script.cs";
        *line = 9;
    }

    // Records the log callbacks and restores every global the tests change.
    class LogAssertFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_CallbackRecords.clear();
            GlobalCallbacks::Get().logMessage.Register(RecordLogMessage);
        }
        void TearDown() override
        {
            GlobalCallbacks::Get().logMessage.Unregister(RecordLogMessage);
            SetStackTraceLogType(kStackTraceLogScriptOnly);
            RegisterLogPreprocessor(nullptr);
            SetLogEntryHandler(nullptr);
            ReleaseLogHandlers();
        }
    };
}

TEST(LogAssert, LogTypeFromMode_FirstMatchingClassWins)
{
    struct Case { int mode; LogType expected; };
    const Case cases[] = {
        {kScriptingException | kError, LogType_Exception},
        {kError, LogType_Error},
        {kFatal, LogType_Error},
        {kError | kFatal | kReportBug, LogType_Error},
        {kScriptCompileError, LogType_Error},
        {kErrorClass20 | kAssert, LogType_Error},
        {kAssert, LogType_Assert},
        {kScriptingAssertion, LogType_Assert},
        {kScriptingAssertion | kScriptingWarning, LogType_Assert},
        {kScriptingWarning, LogType_Warning},
        {kScriptCompileWarning, LogType_Warning},
        {kLog, LogType_Log},
        {kMayIgnoreLineNumber, LogType_Log},
        {kGraphicsShaderError, LogType_Log},
        {0, LogType_Log},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, LogTypeFromMode(c.mode)) << "mode 0x" << std::hex << c.mode;
}

TEST(LogAssert, ScriptLogTypeToMode_Table)
{
    EXPECT_EQ(0x4100, ScriptLogTypeToMode(LogType_Error));
    EXPECT_EQ(0x204000, ScriptLogTypeToMode(LogType_Assert));
    EXPECT_EQ(0x4200, ScriptLogTypeToMode(LogType_Warning));
    EXPECT_EQ(0x4400, ScriptLogTypeToMode(LogType_Log));
    EXPECT_EQ(0x24000, ScriptLogTypeToMode(LogType_Exception));
    EXPECT_EQ(0x204000, ScriptLogTypeToMode((LogType)42));
}

// (mode, stack-trace type, error number, stack-trace text) to (log type,
// writer, exact console text). A null trace with direct = false means no
// preprocessor; with direct = true the second stage is called with no traces.
TEST_F(LogAssertFixture, DebugStringToFile_Table)
{
    struct Case
    {
        int mode;
        StackTraceLogType stackType;
        int errorNum;
        const char* trace;
        bool direct;
        const char* message;
        LogType logType;
        LogType writer;
        const char* output;
    };
    const Case cases[] = {
        {kError, kStackTraceLogNone, 0, nullptr, false, "msg", LogType_Error, LogType_Error, "msg\n"},
        {kError, kStackTraceLogScriptOnly, 0, nullptr, false, "msg", LogType_Error, LogType_Error,
         "msg\n \n(Filename: f.cpp Line: 3)\n\n"},
        {0x4200, kStackTraceLogNone, 0, nullptr, false, "msg", LogType_Warning, LogType_Warning,
         "msg\n \n(Filename: f.cpp Line: 3)\n\n"},
        {kScriptingError, kStackTraceLogNone, 0, nullptr, false, "msg", LogType_Error, LogType_Error,
         "msg\n \n(Filename: f.cpp Line: 3)\n\n"},
        {kError, kStackTraceLogScriptOnly, 7, "at A\nat B", false, "msg", LogType_Error, LogType_Error,
         "msg\nat A\nat B \n(Error: 7 Filename: Script.cs Line: 9)\n\n"},
        {kError, kStackTraceLogNone, 7, "at A\nat B", false, "msg", LogType_Error, LogType_Error,
         "msg\n \n(Error: 7 Filename: Script.cs Line: 9)\n\n"},
        {kError, kStackTraceLogNone, 7, nullptr, true, "msg", LogType_Error, LogType_Error,
         "msg (Error: 7 Filename: f.cpp Line: 3)\n"},
        {kError, kStackTraceLogFull, 0, nullptr, true, "msg", LogType_Error, LogType_Error,
         "msg (Filename: f.cpp Line: 3)\n"},
        {kError, kStackTraceLogFull, 0, nullptr, true, "a\nb", LogType_Error, LogType_Error,
         "a\nb \n(Filename: f.cpp Line: 3)\n\n"},
        {kError, kStackTraceLogNone, 0, nullptr, true, "msg", LogType_Error, LogType_Error, "msg\n"},
        {kScriptCompileWarning, kStackTraceLogNone, 0, nullptr, false, "msg", LogType_Warning, LogType_Error, "msg\n"},
        {kLog, kStackTraceLogNone, 0, nullptr, false, "msg", LogType_Log, LogType_Log, "msg\n"},
        {0x4400, kStackTraceLogFull, 0, "trace", false, "msg", LogType_Log, LogType_Log,
         "msg\ntrace \n(Filename: Script.cs Line: 9)\n\n"},
        {kAssert, kStackTraceLogNone, 0, nullptr, false, "msg", LogType_Assert, LogType_Assert, "msg\n"},
        {0x204000, kStackTraceLogNone, 0, nullptr, false, "msg", LogType_Assert, LogType_Assert, "msg\n"},
        {0x24000, kStackTraceLogNone, 0, nullptr, false, "msg", LogType_Exception, LogType_Error, "msg\n"},
        {kError | kReportBug, kStackTraceLogNone, 0, nullptr, false, "msg", LogType_Error, LogType_Error, "msg\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "mode 0x" << std::hex << c.mode << " stack " << c.stackType
                                          << " error " << std::dec << c.errorNum << " message " << c.message);
        s_CallbackRecords.clear();
        SetStackTraceLogType(c.stackType);
        s_PreprocessorTrace = c.trace;
        RegisterLogPreprocessor(c.trace != nullptr ? TracePreprocessor : nullptr);

        LogCapture capture;
        if (c.direct)
            DebugStringToFilePostprocessedStacktrace(c.message, nullptr, nullptr, c.errorNum, "f.cpp", 3, c.mode);
        else
            DebugStringToFile(c.message, c.errorNum, "f.cpp", 3, c.mode);

        ASSERT_EQ(1u, capture.Entries().size());
        EXPECT_EQ(c.writer, capture.Entries()[0].type);
        EXPECT_EQ(c.output, capture.Entries()[0].text);
        ASSERT_EQ(1u, s_CallbackRecords.size());
        EXPECT_EQ(c.logType, s_CallbackRecords[0].logType);
        EXPECT_EQ(c.message, s_CallbackRecords[0].message);
        EXPECT_TRUE(s_CallbackRecords[0].mainThread);
    }
}

TEST_F(LogAssertFixture, Callbacks_ReceiveStrippedTraceUnlessTypeIsNone)
{
    s_PreprocessorTrace = "full";
    RegisterLogPreprocessor(TracePreprocessor);
    LogCapture capture;
    DebugStringToFile("m", 0, "f.cpp", 1, kError);
    SetStackTraceLogType(kStackTraceLogNone);
    DebugStringToFile("m", 0, "f.cpp", 1, kError);
    ASSERT_EQ(2u, s_CallbackRecords.size());
    EXPECT_EQ("stripped", s_CallbackRecords[0].stackTrace);
    EXPECT_EQ("", s_CallbackRecords[1].stackTrace);
}

namespace
{
    int s_ReentryCount = 0;
    void LogAgainFromCallback(const char*, const char*, int, bool)
    {
        ++s_ReentryCount;
        DebugStringToFile("inner", 0, "f.cpp", 1, kError);
    }

    bool LogAgainFromEntryHandler(LogType, const char*, va_list)
    {
        ++s_ReentryCount;
        DebugStringToFile("inner", 0, "f.cpp", 1, kError);
        printf_console("printed from the handler\n");
        return false;
    }

    void LogAgainFromPreprocessor(const char*, std::string&, std::string&, int, std::string&, int*, int, int)
    {
        ++s_ReentryCount;
        DebugStringToFile("inner", 0, "f.cpp", 1, kError);
    }
}

TEST_F(LogAssertFixture, CallbackThatLogs_InnerMessageIsDropped)
{
    s_ReentryCount = 0;
    GlobalCallbacks::Get().logMessage.Register(LogAgainFromCallback);
    {
        LogCapture capture;
        DebugStringToFile("outer", 0, "f.cpp", 1, kError);
        EXPECT_EQ(1u, capture.Entries().size());
        EXPECT_EQ(0u, capture.Count("inner"));
    }
    GlobalCallbacks::Get().logMessage.Unregister(LogAgainFromCallback);
    EXPECT_EQ(1, s_ReentryCount);
    ASSERT_EQ(1u, s_CallbackRecords.size());
    EXPECT_EQ("outer", s_CallbackRecords[0].message);
}

TEST_F(LogAssertFixture, EntryHandlerOrPreprocessorThatLogs_DoesNotRecurse)
{
    s_ReentryCount = 0;
    SetLogEntryHandler(LogAgainFromEntryHandler);
    testing::internal::CaptureStdout();
    DebugStringToFile("outer", 0, "f.cpp", 1, kError);
    SetLogEntryHandler(nullptr);
    // The handler's own console line reaches the console directly; the
    // message it swallowed and the one it tried to log do not.
    EXPECT_EQ("printed from the handler\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(1, s_ReentryCount);

    s_ReentryCount = 0;
    RegisterLogPreprocessor(LogAgainFromPreprocessor);
    LogCapture capture;
    DebugStringToFile("outer", 0, "f.cpp", 1, kError);
    EXPECT_EQ(1, s_ReentryCount);
    EXPECT_EQ(1u, capture.Entries().size());
    EXPECT_EQ(0u, capture.Count("inner"));
}

TEST_F(LogAssertFixture, SwallowingHandler_SuppressesConsoleButCallbacksRan)
{
    testing::internal::CaptureStdout();
    {
        LogCapture capture(false);
        DebugStringToFile("quiet", 0, "f.cpp", 1, kError);
    }
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    ASSERT_EQ(1u, s_CallbackRecords.size());
    EXPECT_EQ("quiet", s_CallbackRecords[0].message);

    testing::internal::CaptureStdout();
    {
        LogCapture capture(true);
        DebugStringToFile("loud", 0, "f.cpp", 1, kError);
    }
    EXPECT_EQ("loud\n \n(Filename: f.cpp Line: 1)\n\n", testing::internal::GetCapturedStdout());
}

TEST_F(LogAssertFixture, EntryHandlers_SeeTheModeInstanceIDAndIdentifierOfTheSinksMessageOnly)
{
    LogCapture capture;
    DebugStringToFile("about an object", 0, "f.cpp", 1, kScriptCompileError | kLog, 42, 7);
    printf_console("plain console line\n");
    std::thread worker([] { DebugStringToFile("from worker", 0, "f.cpp", 1, kError, 99); });
    worker.join();
    const std::vector<LogCapture::Entry> entries = capture.Entries();
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(kScriptCompileError | kLog, entries[0].mode);
    EXPECT_EQ(42, entries[0].instanceID);
    EXPECT_EQ(7, entries[0].identifier);
    EXPECT_EQ(0, entries[1].mode) << "the sink's message is over";
    EXPECT_EQ(0, entries[1].instanceID);
    EXPECT_EQ(kError, entries[2].mode);
    EXPECT_EQ(99, entries[2].instanceID) << "each thread's own message";
}

TEST_F(LogAssertFixture, MessageFromOtherThread_CallbacksSeeItIsNotMain)
{
    LogCapture capture;
    std::thread worker([] { DebugStringToFile("from worker", 0, "f.cpp", 1, kLog); });
    worker.join();
    ASSERT_EQ(1u, s_CallbackRecords.size());
    EXPECT_FALSE(s_CallbackRecords[0].mainThread);
    EXPECT_EQ(1u, capture.Count("from worker"));
}

namespace
{
    std::vector<std::pair<LogType, std::string> > s_CleanEntries;
    bool RecordCleanEntry(LogType type, const char* format, va_list args)
    {
        char buffer[256];
        vsnprintf(buffer, sizeof(buffer), format, args);
        s_CleanEntries.emplace_back(type, buffer);
        return true;
    }
}

TEST_F(LogAssertFixture, CleanHandlers_GetMessageOnlyUntilReleased)
{
    s_CleanEntries.clear();
    ASSERT_TRUE(AddCleanLogEntryHandler(RecordCleanEntry));
    EXPECT_FALSE(AddCleanLogEntryHandler(RecordCleanEntry));
    LogCapture capture;
    DebugStringToFile("plain", 0, "f.cpp", 1, kScriptingWarning);
    DebugStringToFile("numbered", 5, "f.cpp", 1, kError);
    ReleaseLogHandlers();
    DebugStringToFile("after release", 0, "f.cpp", 1, kError);

    ASSERT_EQ(2u, s_CleanEntries.size());
    EXPECT_EQ(LogType_Warning, s_CleanEntries[0].first);
    EXPECT_EQ("plain\n\n", s_CleanEntries[0].second);
    EXPECT_EQ(LogType_Error, s_CleanEntries[1].first);
    EXPECT_EQ("numbered (Error: 5)\n\n", s_CleanEntries[1].second);
}

TEST_F(LogAssertFixture, ConsoleWriters_PassTheirLogType)
{
    LogCapture capture;
    printf_console("%d", 5);
    InternalLogConsole("l");
    InternalWarningConsole("w");
    InternalAssertConsole("a");
    InternalErrorConsole("e");
    ASSERT_EQ(5u, capture.Entries().size());
    const LogType expected[] = {LogType_Debug, LogType_Log, LogType_Warning, LogType_Assert, LogType_Error};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], capture.Entries()[i].type);
    EXPECT_EQ("5", capture.Entries()[0].text);
}

TEST_F(LogAssertFixture, DebugTextLineByLine_CutsLongLinesAndSkipsBreaks)
{
    struct Case
    {
        std::string text;
        int limit;
        std::vector<size_t> lengths;
    };
    const Case cases[] = {
        {std::string(3000, 'x'), -1, {1023, 1023, 954}},
        {std::string(3000, 'x'), 0, {1023, 1023, 954}},
        {"\n\r\nab\r\n\n\ncde\rf", -1, {2, 3, 1}},
        {"abcdefg\nhi", 3, {3, 3, 1, 2}},
        {"\n\n", -1, {}},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        DebugTextLineByLine(c.text.c_str(), c.limit);
        ASSERT_EQ(c.lengths.size(), capture.Entries().size()) << c.text.substr(0, 20);
        for (size_t i = 0; i < c.lengths.size(); ++i)
        {
            const std::string line = capture.Entries()[i].text;
            EXPECT_EQ(c.lengths[i] + 1, line.size());
            EXPECT_EQ('\n', line.back());
        }
    }
    LogCapture capture;
    DebugTextLineByLine("one\r\ntwo");
    EXPECT_EQ("one\ntwo\n", capture.Text());
}
