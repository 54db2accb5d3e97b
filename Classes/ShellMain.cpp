#include "Classes/ShellMain.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <syslog.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include "Classes/ShellGlobals.h"
#include "Classes/ZuvevAppController.h"
#include "Platform/Application/Application.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellCrash.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"

namespace
{
    app::UncaughtExceptionHandler s_PreviousHandler = nullptr;
    std::FILE* s_SystemLogForTests = nullptr;

    // Any constant data of the shell: its address is logged at start.
    const char kShellConstantData[] = "shell";

    std::string Demangled(const char* name)
    {
        int status = 0;
        char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
        std::string text = status == 0 && demangled != nullptr ? demangled : name;
        std::free(demangled);
        return text;
    }

    void UncaughtExceptionHandler(const std::exception_ptr& exception)
    {
        std::string name = "unknown";
        std::string reason;
        try
        {
            std::rethrow_exception(exception);
        }
        catch (const std::exception& e)
        {
            name = Demangled(typeid(e).name());
            reason = e.what();
        }
        catch (...)
        {
        }
        void* frames[64];
        const int count = backtrace(frames, 64);
        std::string stack;
        if (char** symbols = backtrace_symbols(frames, count))
        {
            for (int i = 0; i < count; ++i)
                stack += std::string(symbols[i]) + "\n";
            std::free(symbols);
        }
        std::fprintf(stderr, "Uncaught exception: %s: %s\n%s", name.c_str(), reason.c_str(), stack.c_str());
        std::fflush(stderr);
        if (s_PreviousHandler != nullptr)
            s_PreviousHandler(exception);
    }
}

namespace
{
    // The shell's stop for an unhandled script exception on the main thread:
    // a breakpoint trap, so that the crash report names this stop.
    void TrapOnScriptCrash()
    {
        std::fputs("The application ends: an unhandled script exception reached the main thread (see the exception above).\n", stderr);
        std::fflush(stderr);
        std::raise(SIGTRAP);
        std::abort();  // a trap that was ignored still ends the process
    }
}

void InitCrashHandling()
{
    s_PreviousHandler = app::SetUncaughtExceptionHandler(&UncaughtExceptionHandler);
    SetShellCrashHook(&TrapOnScriptCrash);
}

void SetShellSystemLogForTests(std::FILE* file) { s_SystemLogForTests = file; }

bool LogToNSLogHandler(LogType, const char* format, va_list args)
{
    if (format == nullptr)
        return true;
    if (s_SystemLogForTests != nullptr)
    {
        std::vfprintf(s_SystemLogForTests, format, args);
        std::fflush(s_SystemLogForTests);
    }
    else
        vsyslog(LOG_NOTICE, format, args);
    return true;
}

void ZuvevInitTrampoline()
{
    InitCrashHandling();
    SetShellSystemVersionFlags(ZuvevSystemVersion());
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // A terminal or a pipe cannot tell its position; a file can.
    if (std::ftell(stdout) < 0)
        ZuvevSetLogEntryHandler(&LogToNSLogHandler);
}

void RegisterMonoModules() {}

void RegisterFeatures()
{
    gEnableGyroscope = false;
    gEnableStylusTouch = false;
}

int ZuvevShellMain(int argc, char** argv, const std::function<void(app::Application&)>& backEnd)
{
    ZuvevInitTrampoline();
    std::vector<const char*> arguments(argv, argv + argc);
    ZuvevParseCommandLine(argc, arguments.data());
    RegisterMonoModules();
    std::printf("-> registered mono modules %p\n", static_cast<const void*>(kShellConstantData));
    RegisterFeatures();
    std::signal(SIGPIPE, SIG_IGN);
    return app::ApplicationMain(argc, argv, AppControllerClassName, backEnd);
}
