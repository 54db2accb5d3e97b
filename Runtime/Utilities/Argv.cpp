#include "Runtime/Utilities/Argv.h"

#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    int gArgc = 0;
    const char** gArgv = nullptr;
    bool gIsBatchmode = false;
    bool gIsAutomated = false;
    bool gRunNativeTests = false;

    // The index of the first argument naming the option; -1 when none does.
    int FindOption(const std::string& name)
    {
        for (int i = 0; i < gArgc; ++i)
        {
            const char* argument = gArgv[i];
            if (argument != nullptr && argument[0] == '-' && StrICmp(argument + 1, name.c_str()) == 0)
                return i;
        }
        return -1;
    }

    void ApplyStackTraceLogType()
    {
        if (!HasARGV("stackTraceLogType"))
            return;
        const std::string value = GetFirstValueForARGV("stackTraceLogType");
        if (value == "None")
            SetStackTraceLogType(kStackTraceLogNone);
        else if (value == "ScriptOnly")
            SetStackTraceLogType(kStackTraceLogScriptOnly);
        else if (value == "Full")
            SetStackTraceLogType(kStackTraceLogFull);
    }
}

void SetupArgv(int argc, const char** argv)
{
    gArgc = argv != nullptr && argc > 0 ? argc : 0;
    gArgv = argv;
    gIsBatchmode = HasARGV("batchmode");
    gIsAutomated = HasARGV("automated");
    gRunNativeTests = HasARGV("runNativeTests");
    ApplyStackTraceLogType();
}

bool HasARGV(const std::string& name)
{
    return FindOption(name) >= 0;
}

std::vector<std::string> GetValuesForARGV(const std::string& name)
{
    std::vector<std::string> values;
    const int option = FindOption(name);
    if (option < 0)
        return values;
    for (int i = option + 1; i < gArgc && gArgv[i] != nullptr && gArgv[i][0] != '-'; ++i)
        values.push_back(gArgv[i]);
    return values;
}

std::string GetFirstValueForARGV(const std::string& name)
{
    const std::vector<std::string> values = GetValuesForARGV(name);
    return values.empty() ? std::string() : values[0];
}

bool IsHumanControllingUs()
{
    return !(gIsBatchmode || gIsAutomated);
}

bool IsRunningUnitTests()
{
    return gRunNativeTests;
}
