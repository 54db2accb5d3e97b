#pragma once
// The process entry of the shell: the one-time initialisation (crash
// handling, system-version flags, the log handler), the feature switches,
// and the application main with the delegate class named by
// `AppControllerClassName`.
//
// Threads: main thread, before anything else runs.

#include <cstdarg>
#include <cstdio>
#include <functional>

#include "Runtime/Logging/LogAssert.h"

namespace app
{
    class Application;
}

// Crash handling, the version flags from the system's version, one newline on
// standard output, and the log handler when standard output is a terminal or
// a pipe (a file keeps the engine's own console lines only).
void ZuvevInitTrampoline();
// Installs the shell's uncaught-exception handler in front of the one that
// was installed; it logs "Uncaught exception: NAME: REASON\nSTACK" and hands
// the exception on.
void InitCrashHandling();
// The engine's log entries, formatted once, to the system log (here the
// process's syslog, or the file a test gave); true: the entry goes on to the
// console as well.
bool LogToNSLogHandler(LogType type, const char* format, va_list args);
// Null restores the system log.
void SetShellSystemLogForTests(std::FILE* file);
// Registers nothing: the managed modules are linked in.
void RegisterMonoModules();
// The engine's feature switches off: gEnableGyroscope, gEnableStylusTouch.
void RegisterFeatures();

// The process entry: the trampoline, the engine's command line, the modules
// and features, SIGPIPE ignored (a write to a socket the system closed fails
// instead of ending the process), then the application with the delegate
// class named by AppControllerClassName and the back-end. Answers the
// application main's status.
int ZuvevShellMain(int argc, char** argv, const std::function<void(app::Application&)>& backEnd);
