#include "Runtime/Utilities/Argv.h"

#include <gtest/gtest.h>

#include "Runtime/Logging/LogAssert.h"

namespace
{
class ArgvTest : public ::testing::Test
{
protected:
    void SetUp() override { m_SavedStackTraceLogType = GetStackTraceLogType(); }
    void TearDown() override
    {
        SetupArgv(0, nullptr);
        SetStackTraceLogType(m_SavedStackTraceLogType);
    }

    // The vector must outlive the lookups, so each test keeps its own.
    void Setup(std::vector<const char*>& arguments) { SetupArgv((int)arguments.size(), arguments.data()); }

    StackTraceLogType m_SavedStackTraceLogType = kStackTraceLogScriptOnly;
};
}

TEST_F(ArgvTest, Flags_MatchOptionNamesWithoutRegardToCase)
{
    const struct
    {
        std::vector<const char*> arguments;
        bool human;
        bool unitTests;
    } cases[] = {
        {{"player"}, true, false},
        {{"player", "-batchmode"}, false, false},
        {{"player", "-BATCHMODE"}, false, false},
        {{"player", "-Automated"}, false, false},
        {{"player", "-runnativetests"}, true, true},
        {{"player", "batchmode", "--batchmode"}, true, false},
        {{"-batchmode"}, false, false},  // the program path is an argument too
    };
    for (const auto& c : cases)
    {
        std::vector<const char*> arguments = c.arguments;
        Setup(arguments);
        EXPECT_EQ(c.human, IsHumanControllingUs()) << arguments.back();
        EXPECT_EQ(c.unitTests, IsRunningUnitTests()) << arguments.back();
    }
}

TEST_F(ArgvTest, Values_RunToTheNextOptionAndOnlyTheFirstOccurrenceCounts)
{
    std::vector<const char*> arguments = {"player", "-x", "1", "2", "-y", "3", "-X", "4", "-empty"};
    Setup(arguments);

    EXPECT_EQ((std::vector<std::string>{"1", "2"}), GetValuesForARGV("x"));
    EXPECT_EQ("3", GetFirstValueForARGV("y"));
    EXPECT_TRUE(HasARGV("empty"));
    EXPECT_TRUE(GetValuesForARGV("empty").empty());
    EXPECT_EQ("", GetFirstValueForARGV("empty"));
    EXPECT_FALSE(HasARGV("absent"));
    EXPECT_EQ("", GetFirstValueForARGV("absent"));
}

TEST_F(ArgvTest, StackTraceLogType_SetByItsCaseSensitiveValue)
{
    const struct
    {
        std::vector<const char*> arguments;
        StackTraceLogType expected;
    } cases[] = {
        {{"player", "-stackTraceLogType", "None"}, kStackTraceLogNone},
        {{"player", "-stacktracelogtype", "Full"}, kStackTraceLogFull},
        {{"player", "-stackTraceLogType", "ScriptOnly"}, kStackTraceLogScriptOnly},
        {{"player", "-stackTraceLogType", "full"}, kStackTraceLogNone},   // unchanged
        {{"player", "-stackTraceLogType"}, kStackTraceLogNone},           // unchanged
    };
    for (const auto& c : cases)
    {
        SetStackTraceLogType(kStackTraceLogNone);
        std::vector<const char*> arguments = c.arguments;
        Setup(arguments);
        EXPECT_EQ(c.expected, GetStackTraceLogType()) << arguments.back();
    }
}
