#include "EngineScriptingAPI/Logging/Debug.h"

#include "EngineScriptingAPI/Logging/DebugLogHandler.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Testing/LogCapture.h"

using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::ScriptObjects;
using EngineScriptingAPITest::U8;
using ZuvevEngine::Debug;
using ScriptLogType = ZuvevEngine::LogType;

// Script classes of the tests: a handler that keeps what it is given, and a
// logger whose filter lets nothing pass.
namespace LoggingRules
{
    class Recorder : public System::Object
    {
        VU2RID_CLASS(Recorder, System::Object)
    public:
        ZuvevEngine::LogType m_Kind;
        int32_t m_Formats;
        int32_t m_Exceptions;
        System::String* m_Format;
        Vu2Rid::ArrayOf<System::Object*> m_Arguments;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Context;
        System::Exception* m_Exception;

        void LogFormat(ZuvevEngine::LogType kind, ZuvevEngine::Object* context, System::String* format, Vu2Rid::ArrayOf<System::Object*> args)
        {
            ++m_Formats;
            m_Kind = kind;
            m_Context = context;
            m_Format = format;
            m_Arguments = args;
        }
        void LogException(System::Exception* exception, ZuvevEngine::Object* context)
        {
            ++m_Exceptions;
            m_Exception = exception;
            m_Context = context;
        }
    };

    class SilentLogger : public ZuvevEngine::Logger
    {
        VU2RID_CLASS(SilentLogger, ZuvevEngine::Logger)
    public:
        bool IsLogTypeAllowed(ZuvevEngine::LogType) override { return false; }
    };
}

VU2RID_DESCRIBE(LoggingRules::Recorder)
{
    VU2RID_FIELD(m_Kind);
    VU2RID_FIELD(m_Formats);
    VU2RID_FIELD(m_Exceptions);
    VU2RID_FIELD(m_Format);
    VU2RID_FIELD(m_Arguments);
    VU2RID_FIELD(m_Context);
    VU2RID_FIELD(m_Exception);
    VU2RID_METHOD(LogFormat);
    VU2RID_METHOD(LogException);
    c.Implements<ZuvevEngine::ILogHandler>();
}
VU2RID_DESCRIBE(LoggingRules::SilentLogger) { VU2RID_VIRTUAL(IsLogTypeAllowed); }

namespace
{
    void RegisterLoggingRules()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-LoggingRules.dll");
        Vu2Rid::RegisterClass<LoggingRules::Recorder>(image, "LoggingRules", "Recorder");
        Vu2Rid::RegisterClass<LoggingRules::SilentLogger>(image, "LoggingRules", "SilentLogger");
    }

    ZuvevEngine::Logger* DefaultLogger() { return Vu2Rid::Cast<ZuvevEngine::Logger>(Debug::get_logger()); }

    // The default logger is the process's: each test leaves it as it was made.
    class ScriptLogging : public ScriptObjects
    {
    protected:
        void SetUp() override
        {
            // After the engine assembly, whose classes these derive from.
            static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterLoggingRules), true);
            (void)s_Queued;
            ScriptObjects::SetUp();
        }
        void TearDown() override
        {
            DefaultLogger()->set_logHandler(Vu2Rid::New<ZuvevEngine::DebugLogHandler>());
            DefaultLogger()->set_filterLogType(ScriptLogType::Log);
            DefaultLogger()->set_logEnabled(true);
            ScriptObjects::TearDown();
        }
    };

    // The first line of each entry: the console appends the script stack.
    std::vector<std::string> Messages(const LogCapture& log)
    {
        std::vector<std::string> messages;
        for (const LogCapture::Entry& entry : log.Entries())
            messages.push_back(entry.text.substr(0, entry.text.find('\n')));
        return messages;
    }

    System::Exception* NewException(const char* message) { return Vu2Rid::New<System::Exception>(Vu2Rid::NewString(message)); }

    Vector3f s_LineStart;
    Vector3f s_LineEnd;
    int s_Lines = 0;
    void RecordLine(const Vector3f* start, const Vector3f* end, const void*, float, bool)
    {
        ++s_Lines;
        s_LineStart = *start;
        s_LineEnd = *end;
    }
}

TEST_F(ScriptLogging, Log_OfNullLogsThePlaceholder_AndBracesAndContextReachTheEngineUnchanged)
{
    ZuvevEngine::GameObject* car = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Car"));
    LogCapture log;
    Debug::Log(nullptr);
    Debug::Log(Vu2Rid::NewString("{0} and {{braces}} {"));
    Debug::Log(Vu2Rid::Box(12));
    Debug::LogWarning(Vu2Rid::NewString("careful"), car);
    EXPECT_EQ((std::vector<std::string>{"Null", "{0} and {{braces}} {", "12", "careful"}), Messages(log));
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(4u, entries.size());
    EXPECT_EQ(LogType_Log, entries[0].type);
    EXPECT_EQ(0, entries[0].instanceID);
    EXPECT_EQ(LogType_Warning, entries[3].type);
    EXPECT_EQ(car->GetInstanceID(), entries[3].instanceID);
    ZuvevEngine::Object::DestroyImmediate(car);
}

TEST_F(ScriptLogging, Filter_PassesTheMoreSevereKinds_ExceptionsAlways_AndNothingWhileDisabled)
{
    const struct
    {
        ScriptLogType filter;
        bool enabled;
        const char* expected;  // which of Log, Warning, Error and Exception reach the log
    } cases[] = {
        {ScriptLogType::Log, true, "LWEX"},
        {ScriptLogType::Warning, true, "WEX"},
        {ScriptLogType::Error, true, "EX"},
        {ScriptLogType::Error, false, ""},
        {ScriptLogType::Log, false, ""},
    };
    for (const auto& c : cases)
    {
        DefaultLogger()->set_filterLogType(c.filter);
        DefaultLogger()->set_logEnabled(c.enabled);
        LogCapture log;
        Debug::Log(Vu2Rid::NewString("L"));
        Debug::LogWarning(Vu2Rid::NewString("W"));
        Debug::LogError(Vu2Rid::NewString("E"));
        Debug::LogException(NewException("X"));
        // The exception's text needs the stack-trace utilities; its log mode is enough here.
        std::string reached;
        for (const LogCapture::Entry& entry : log.Entries())
            reached += (entry.mode & kScriptingException) != 0 ? "X" : entry.type == LogType_Log ? "L" : entry.type == LogType_Warning ? "W"
                     : entry.type == LogType_Error ? "E" : "?";
        EXPECT_EQ(c.expected, reached) << static_cast<int>(c.filter) << " " << c.enabled;
    }
}

TEST_F(ScriptLogging, ANewHandler_GetsEveryLaterMessageWithThePassThroughFormat)
{
    auto* recorder = Vu2Rid::New<LoggingRules::Recorder>();
    ZuvevEngine::GameObject* car = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Car"));
    DefaultLogger()->set_logHandler(recorder);
    LogCapture log;

    Debug::Log(Vu2Rid::NewString("{1} is no format here"));
    EXPECT_EQ(1, recorder->m_Formats);
    EXPECT_EQ(ScriptLogType::Log, recorder->m_Kind);
    EXPECT_EQ("{0}", U8(recorder->m_Format));
    ASSERT_EQ(1u, recorder->m_Arguments.Length());
    EXPECT_EQ("{1} is no format here", U8(Vu2Rid::Cast<System::String>(recorder->m_Arguments[0])));
    EXPECT_EQ(nullptr, recorder->m_Context.Get());

    Debug::LogError(nullptr, car);
    EXPECT_EQ(2, recorder->m_Formats);
    EXPECT_EQ(ScriptLogType::Error, recorder->m_Kind);
    EXPECT_EQ("Null", U8(Vu2Rid::Cast<System::String>(recorder->m_Arguments[0])));
    EXPECT_TRUE(recorder->m_Context == ZuvevEngine::ObjectRef(car));

    System::Exception* boom = NewException("boom");
    Debug::LogException(boom);
    EXPECT_EQ(1, recorder->m_Exceptions);
    EXPECT_EQ(boom, recorder->m_Exception);
    EXPECT_TRUE(log.Entries().empty()) << "the engine's log saw nothing";
    ZuvevEngine::Object::DestroyImmediate(car);
}

TEST_F(ScriptLogging, Failures_NullHandlerRaises_AMisfitFormatRaisesAndLogsNothing_AndTheFilterIsVirtual)
{
    LogCapture log;
    EXPECT_EQ("FormatException",
              MessageRaisedBy([] {
                  DefaultLogger()->LogFormat(ScriptLogType::Log, nullptr, Vu2Rid::NewString("{1}"), Vu2Rid::ArrayOf<System::Object*>::New(1));
              }).substr(0, 15));
    EXPECT_TRUE(log.Entries().empty());

    DefaultLogger()->set_logHandler(nullptr);
    DefaultLogger()->set_filterLogType(ScriptLogType::Error);
    EXPECT_EQ("nothing", MessageRaisedBy([] { Debug::Log(Vu2Rid::NewString("filtered out first")); }));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([] { Debug::LogError(Vu2Rid::NewString("passes")); }).substr(0, 22));

    auto* recorder = Vu2Rid::New<LoggingRules::Recorder>();
    auto* silent = Vu2Rid::New<LoggingRules::SilentLogger>(static_cast<System::Object*>(recorder));
    silent->Log(ScriptLogType::Error, Vu2Rid::NewString("dropped"));
    silent->LogFormat(ScriptLogType::Exception, nullptr, Vu2Rid::NewString("dropped"), {});
    EXPECT_EQ(0, recorder->m_Formats);
    EXPECT_TRUE(silent->get_logEnabled());
    EXPECT_EQ(ScriptLogType::Log, silent->get_filterLogType());
}

TEST_F(ScriptLogging, DrawRay_OfAZeroDirection_DrawsTheLineFromThePointToItself)
{
    // Registered before the first call of the process, which keeps the function it finds.
    ASSERT_TRUE(Vu2Rid::RegisterInternalCall("ZuvevEngine.Debug::INTERNAL_CALL_DrawLine", &RecordLine));
    const ZuvevEngine::Vector3 point(1.0F, 2.0F, 3.0F);
    Debug::DrawRay(point, ZuvevEngine::Vector3(0.0F, 0.0F, 0.0F), ZuvevEngine::Color::get_white());
    ASSERT_EQ(1, s_Lines);
    EXPECT_EQ(Vector3f(1.0F, 2.0F, 3.0F), s_LineStart);
    EXPECT_EQ(s_LineStart, s_LineEnd);
    Debug::DrawRay(point, ZuvevEngine::Vector3(0.0F, -2.0F, 0.5F));
    EXPECT_EQ(Vector3f(1.0F, 0.0F, 3.5F), s_LineEnd);
}
