#include "Runtime/WebRequest/Helpers/StatusHelper.h"

#include <gtest/gtest.h>

TEST(StatusHelper, ErrorRedirectAndComplete_ByCode)
{
    struct Case { int64_t code; bool error, redirect, complete; };
    const Case cases[] = {
        {0, false, false, true},      {100, false, false, false}, {101, false, false, false},
        {200, false, false, true},    {300, false, true, false},  {304, false, false, true},
        {306, false, false, true},    {307, false, true, false},  {308, false, false, true},
        {399, false, false, true},    {400, true, false, true},   {503, true, false, true},
    };
    for (const Case& c : cases)
    {
        StatusHelper status;
        status.SetStatusCode(c.code);
        EXPECT_EQ(c.code, status.GetStatusCode());
        EXPECT_EQ(c.error, status.IsError()) << c.code;
        EXPECT_EQ(c.redirect, status.IsRedirect()) << c.code;
        EXPECT_EQ(c.complete, status.IsComplete()) << c.code;
    }
}
