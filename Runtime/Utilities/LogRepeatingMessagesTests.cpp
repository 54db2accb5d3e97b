#include <gtest/gtest.h>

#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Testing/LogCapture.h"

TEST(LogRepeatingMessages, SameTextModeAndInstance_LogsOnceUntilCleared)
{
    ClearRepeatingLogMessageState();
    LogCapture capture;
    LogRepeatingStringWithFlags("repeated", kError, 4);
    LogRepeatingStringWithFlags("repeated", kError, 4);
    EXPECT_EQ(1u, capture.Count("repeated"));

    LogRepeatingStringWithFlags("repeated", kError, 6);      // other instance
    LogRepeatingStringWithFlags("repeated", kLog, 4);        // other mode
    LogRepeatingStringWithFlags("repeated!", kError, 4);     // other text (longer)
    LogRepeatingStringWithFlags("repeate", kError, 4);       // other text (prefix)
    EXPECT_EQ(5u, capture.Count("repeate"));

    ClearRepeatingLogMessageState();
    LogRepeatingStringWithFlags("repeated", kError, 4);
    EXPECT_EQ(6u, capture.Count("repeate"));
    ASSERT_FALSE(capture.Entries().empty());
    EXPECT_EQ("repeated\n \n(Filename:  Line: 0)\n\n", capture.Entries().back().text);
}
