#include "EngineScriptingAPI/Diagnostics/UnhandledExceptionHandler.h"

#include <string>
#include <thread>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Runtime/Testing/LogCapture.h"

using ZuvevEngine::UnhandledExceptionHandler;
using EngineScriptingAPITest::FindMethod;
using EngineScriptingAPITest::OverTheEngine;

namespace UnhandledTest
{
    class Worker : public System::Object
    {
        VU2RID_CLASS(Worker, System::Object)
    public:
        static void Fail() { Vu2Rid::RaiseException("System", "InvalidOperationException", "worker failed"); }
    };
}
VU2RID_DESCRIBE(UnhandledTest::Worker) { VU2RID_METHOD(Fail); }

namespace
{
    void RegisterUnhandledTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-UnhandledTests.dll");
        Vu2Rid::RegisterClass<UnhandledTest::Worker>(image, "Game", "Worker");
    }
    const bool s_UnhandledExceptionHandlerQueued = (Vu2Rid::QueueImageRegistration(RegisterUnhandledTestImage), true);

    // Runs the call on an attached thread that is not the main thread, where
    // the engine's native handler returns instead of ending the program.
    template<class F>
    void OnWorkerThread(F&& call)
    {
        std::thread worker([&] {
            Vu2RidThread* thread = vu2rid_thread_attach(vu2rid_domain_get());
            call();
            vu2rid_thread_detach(thread);
        });
        worker.join();
    }

    std::vector<std::string> Errors(const LogCapture& log)
    {
        std::vector<std::string> errors;
        for (const LogCapture::Entry& entry : log.Entries())
            if (entry.type == LogType_Error)
                errors.push_back(entry.text);
        return errors;
    }

    System::Exception* Chain()
    {
        auto* inner = Vu2Rid::New<System::InvalidOperationException>(Vu2Rid::NewString("inner"));
        return Vu2Rid::New<System::Exception>(Vu2Rid::NewString("outer"), static_cast<System::Exception*>(inner));
    }
}

TEST_F(OverTheEngine, PrintException_LogsOneErrorPerLevel_TheInnerOnesWithTheInnerTitle)
{
    LogCapture log;
    UnhandledExceptionHandler::PrintException(Vu2Rid::NewString("Unhandled Exception: "), Chain());
    std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(2u, errors.size()) << log.Text();
    EXPECT_EQ(0u, errors[0].find("Unhandled Exception: System.Exception: outer ---> System.InvalidOperationException: inner")) << errors[0];
    EXPECT_EQ(0u, errors[1].find("Inner Exception: System.InvalidOperationException: inner")) << errors[1];
}

TEST_F(OverTheEngine, UnhandledException_OnAWorkerThread_IsLoggedOnceByTheCatcher_AndTheThreadGoesOn)
{
    UnhandledExceptionHandler::RegisterUECatcher();
    UnhandledExceptionHandler::RegisterUECatcher();  // as a second assembly load would
    LogCapture log;
    bool returned = false;
    OnWorkerThread([&] {
        // The thread's outermost call, with nobody to receive its exception.
        vu2rid_runtime_invoke(FindMethod(Vu2Rid::ClassOf<UnhandledTest::Worker>(), "Fail"), nullptr, nullptr, nullptr);
        returned = true;
    });
    EXPECT_TRUE(returned);
    EXPECT_EQ(1u, log.Count("Unhandled Exception: System.InvalidOperationException: worker failed")) << log.Text();
    EXPECT_EQ(0u, log.Count("Unhandled managed exception")) << "the catcher took it";

    // The event with something that is no exception: nothing to print, and
    // the native handler still runs (and returns off the main thread).
    log.Clear();
    OnWorkerThread([] {
        auto* args = Vu2Rid::New<System::UnhandledExceptionEventArgs>();
        args->m_Exception = Vu2Rid::NewString("not an exception");
        UnhandledExceptionHandler::HandleUnhandledException(nullptr, args);
        UnhandledExceptionHandler::HandleUnhandledException(nullptr, nullptr);
    });
    EXPECT_TRUE(Errors(log).empty()) << log.Text();

    System::AppDomain::get_CurrentDomain()->remove_UnhandledException(
        Vu2Rid::NewDelegate<System::UnhandledExceptionEventHandler, &UnhandledExceptionHandler::HandleUnhandledException>());
}
