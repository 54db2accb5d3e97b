#include "Runtime/WebRequest/Helpers/HeaderHelper.h"

#include <gtest/gtest.h>

TEST(HeaderHelper, SetAllHeaders_ParsesEachLineUpToItsFirstColon)
{
    struct Case { const char* text; const char* name; const char* value; size_t count; };
    const Case cases[] = {
        {"Content-Type: text/plain\r\nX-A: 1\r\n", "content-type", "text/plain", 2},
        {"X-A:1\nX-B:  2  \n", "X-B", "2  ", 2},                       // leading blanks skipped, trailing kept
        {"X-A:   \r\n", "X-A", "", 1},                                   // blanks only: an empty value
        {"no colon here\r\nX-A: 1", "X-A", "1", 1},                     // a line without a colon is skipped
        {"X-A: 1\r\n\r\n\n\rX-B: 2\r\n", "X-B", "2", 2},                // runs of line breaks between lines
        {"X-A: first\r\n  continued\r\n", "X-A", "first", 1},           // continuation lines are not joined
        {"X-A: a: b\r\n", "x-a", "a: b", 1},
        {"X-A : 1\r\n", "X-A ", "1", 1},                                 // the name is not trimmed
        {"Status: HTTP/1.1 200 OK\nX-A: 1\n", "Status", "HTTP/1.1 200 OK", 2},
        {"", "X-A", "", 0},
        {" \t \r\n ", "X-A", "", 0},
        {"X-A: 1\rX-B: 2", "X-B", "2", 2},                               // a CR alone ends a line
    };
    for (const Case& c : cases)
    {
        HeaderHelper headers;
        EXPECT_EQ(0, headers.SetAllHeaders(c.text));
        EXPECT_EQ(c.value, headers.GetHeader(c.name)) << c.text;
        EXPECT_EQ(c.count, headers.GetHeaders().size()) << c.text;
    }
}

TEST(HeaderHelper, RepeatedName_KeepsTheFirstNameAndTheLastValue)
{
    HeaderHelper headers;
    headers.SetAllHeaders("Content-Type: a\r\ncontent-type: b\r\n");
    ASSERT_EQ(1u, headers.GetHeaders().size());
    EXPECT_EQ("Content-Type", headers.GetHeaders().begin()->first);
    EXPECT_EQ("b", headers.GetHeaders().begin()->second);

    EXPECT_EQ(0, headers.SetUnvalidated("CONTENT-TYPE", "c"));
    EXPECT_EQ("Content-Type: c\r\n", headers.GetAllHeaders());
    // A block adds to what is there.
    headers.SetAllHeaders("X-A: 1");
    EXPECT_EQ(2u, headers.GetHeaders().size());
}

TEST(HeaderHelper, GetAllHeaders_OrdersNamesWithoutRegardToCase)
{
    HeaderHelper headers;
    headers.SetUnvalidated("Date", "today");
    headers.SetUnvalidated("accept", "*/*");
    EXPECT_EQ("accept: */*\r\nDate: today\r\n", headers.GetAllHeaders());

    // Only A to Z fold: "_" (0x5F) lies between the upper and the lower letters.
    ci_less less;
    EXPECT_TRUE(less("a_", "ab"));
    EXPECT_TRUE(less("A_", "ab"));
    EXPECT_FALSE(less("AB", "ab"));
    EXPECT_FALSE(less("ab", "AB"));
    EXPECT_TRUE(less("ab", "abc"));

    // Past eight bytes; bytes above 0x7F never fold; "[" (0x5B) sorts before a folded "A".
    struct Case { const char* a; const char* b; int order; };
    const Case cases[] = {
        {"Content-Type", "content-type", 0},   {"Content-Type", "content-typf", -1}, {"CONTENT-LENGTH", "content-type", -1},
        {"X-Request-Id-2", "x-request-id-1", 1}, {"\xC1\xC1\xC1\xC1\xC1\xC1\xC1\xC1", "\xE1\xE1\xE1\xE1\xE1\xE1\xE1\xE1", -1},
        {"abcdefgh\xC1", "ABCDEFGH\xE1", -1},  {"ABCDEFGHI", "abcdefgh", 1},       {"[bcdefgh", "Abcdefgh", -1},
        {"@BCDEFGH", "abcdefgh", -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.order < 0, less(c.a, c.b)) << c.a << " " << c.b;
        EXPECT_EQ(c.order > 0, less(c.b, c.a)) << c.a << " " << c.b;
    }
}

TEST(HeaderHelper, WhatItWrites_ReadsBackTheSame)
{
    HeaderHelper headers;
    const char block[] = "Status: HTTP/1.1 404 Not Found\nX-A:\nX-B: 2 \n: empty name\nbroken\nx-b: 3";
    headers.SetAllHeaders(block, sizeof(block) - 1);
    std::string text = headers.GetAllHeaders();
    HeaderHelper again;
    again.SetAllHeaders(text.data(), text.size());
    EXPECT_EQ(text, again.GetAllHeaders());
    EXPECT_EQ("3", again.GetHeader("X-B"));
}
