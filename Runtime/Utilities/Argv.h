#pragma once
// The process's command line, stored once at start-up: option lookup and the
// three flags read from it. An option is "-" followed by its name, matched
// without regard to ASCII case against every argument (the program path
// included); its values are the arguments after it up to the next one that
// starts with '-'.
//
// Threads: set on the main thread before anything else runs; read from any
// thread afterwards.

#include <string>
#include <vector>

// Keeps the vector (not a copy: it must outlive every lookup), reads the
// flags "batchmode", "automated" and "runNativeTests", and applies the value
// of "stackTraceLogType" ("None", "ScriptOnly" or "Full", case-sensitive; any
// other value changes nothing).
void SetupArgv(int argc, const char** argv);

bool HasARGV(const std::string& name);
// The values after the first occurrence of the option; empty when absent.
std::vector<std::string> GetValuesForARGV(const std::string& name);
// The empty string when the option is absent or has no value.
std::string GetFirstValueForARGV(const std::string& name);

// Neither batch mode nor automated.
bool IsHumanControllingUs();
bool IsRunningUnitTests();
