#include <gtest/gtest.h>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Testing/LogCapture.h"

TEST(LogAssert, LogTypeFromMode_FirstMatchingClassWins)
{
    struct Case { int mode; LogType expected; };
    const Case cases[] = {
        {kScriptingException | kError, LogType_Exception},
        {kError, LogType_Error},
        {kFatal, LogType_Error},
        {kError | kFatal | kReportBug, LogType_Error},
        {kAssert, LogType_Assert},
        {kScriptingAssertion, LogType_Assert},
        {kScriptingWarning, LogType_Warning},
        {kScriptCompileWarning, LogType_Warning},
        {kLog, LogType_Log},
        {kMayIgnoreLineNumber, LogType_Log},
        {0, LogType_Log},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, LogTypeFromMode(c.mode)) << "mode " << c.mode;
}

TEST(LogAssert, DebugStringToFile_WritesMessageWithFileAndLine)
{
    LogCapture capture;
    DebugStringToFile("Something failed", 0, "Foo.cpp", 12, kError);
    ASSERT_EQ(1u, capture.Entries().size());
    EXPECT_EQ(LogType_Error, capture.Entries()[0].type);
    EXPECT_EQ("Something failed (Filename: Foo.cpp Line: 12)\n", capture.Entries()[0].text);
}
