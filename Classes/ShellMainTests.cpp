// The process entry's one-time set-up: the log handler by where standard
// output goes, the uncaught-exception chain, the script-crash stop.
#include "Classes/ShellMain.h"

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Classes/ShellGlobals.h"
#include "Platform/Application/Application.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellCrash.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"

namespace
{
// In a child: standard output made a file or a pipe, the trampoline run, one
// entry logged; exits 1 when the system log got it ("%d%s" as it stands), 0
// when it got nothing, 2 for anything else.
void TrampolineWithStandardOutput(bool file)
{
    if (file)
    {
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            std::_Exit(3);
        FILE* real = std::tmpfile();
        if (real == nullptr || dup2(fileno(real), STDOUT_FILENO) < 0)
            std::_Exit(3);
    }
    else
    {
        int fds[2];
        if (pipe(fds) != 0 || dup2(fds[1], STDOUT_FILENO) < 0)
            std::_Exit(3);
    }
    FILE* systemLog = std::tmpfile();
    SetShellSystemLogForTests(systemLog);
    ZuvevInitTrampoline();
    printf_console("entry %s\n", "holding %d%s");
    std::fflush(systemLog);
    std::rewind(systemLog);
    char line[128] = {};
    const bool got = std::fgets(line, sizeof(line), systemLog) != nullptr;
    ZuvevSetLogEntryHandler(nullptr);
    if (!got)
        std::_Exit(0);
    std::_Exit(std::string(line) == "entry holding %d%s\n" ? 1 : 2);
}

TEST(ShellMainDeathTest, TheLogHandler_IsInstalledForAPipe_NotForAFile_AndWritesTheEntryAsItStands)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TrampolineWithStandardOutput(false), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(TrampolineWithStandardOutput(true), testing::ExitedWithCode(0), "");
}

void PreviousHandler(const std::exception_ptr&) { std::fputs("the previous handler ran\n", stderr); }

TEST(ShellMainDeathTest, AnEscapingException_IsLogged_ThenReachesThePreviousHandler)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            app::SetUncaughtExceptionHandler(&PreviousHandler);
            InitCrashHandling();
            app::RunLoop loop;
            loop.PerformAfterDelay([] { throw std::runtime_error("no road"); }, 0);
            loop.RunOnce();
        },
        "Uncaught exception: std::runtime_error: no road\n(.|\n)*the previous handler ran");
}

TEST(ShellMainDeathTest, AScriptCrash_EndsByABreakpointTrap)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InitCrashHandling();
            CrashedCheckBellowForHintsWhy();
        },
        testing::KilledBySignal(SIGTRAP), "unhandled script exception");
    SetShellCrashHook(nullptr);
}

TEST(ShellMain, RegisterFeatures_TurnsTheFeatureSwitchesOff_VersionFlagsCompareNumerically)
{
    gEnableGyroscope = gEnableStylusTouch = true;
    RegisterFeatures();
    EXPECT_FALSE(gEnableGyroscope);
    EXPECT_FALSE(gEnableStylusTouch);
    struct Case
    {
        const char* version;
        bool ios70, ios80, ios91;
    };
    for (const Case& c : { Case{ "6.1", false, false, false }, Case{ "7.1", true, false, false }, Case{ "9.3", true, true, true },
                           Case{ "10.0", true, true, true }, Case{ "9.0.2", true, true, false }, Case{ "not a version", false, false, false } })
    {
        SetShellSystemVersionFlags(c.version);
        EXPECT_EQ(c.ios70, _ios70orNewer) << c.version;
        EXPECT_EQ(c.ios80, _ios80orNewer) << c.version;
        EXPECT_EQ(c.ios91, _ios91orNewer) << c.version;
    }
    SetShellSystemVersionFlags("9.3");
}
}
