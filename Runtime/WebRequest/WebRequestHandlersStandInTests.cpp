#include "Runtime/WebRequest/WebRequestHandlersStandIn.h"

#include <gtest/gtest.h>

TEST(HeaderHelper, SetAllHeaders_ParsesLinesCaseInsensitively)
{
    struct Case { const char* text; const char* name; const char* value; size_t count; };
    Case cases[] = {
        {"Content-Type: text/plain\r\nX-A: 1\r\n", "content-type", "text/plain", 2},
        {"X-A:1\nX-B:  2  \n", "X-B", "2", 2},
        {"X-A: 1\r\nx-a: 2\r\n", "X-A", "1, 2", 1},
        {"X-A: first\r\n  continued\r\n", "X-A", "first continued", 1},
        {"no colon here\r\n: empty name\r\nX-A: 1", "X-A", "1", 1},
        {"  continuation without a header\r\n", "X-A", "", 0},
        {"X-A: a: b\r\n", "x-a", "a: b", 1},
        {"", "X-A", "", 0},
    };
    for (const Case& c : cases)
    {
        HeaderHelper headers;
        headers.SetHeader("Old", "gone");
        headers.SetAllHeaders(c.text);
        EXPECT_EQ(c.value, headers.GetHeader(c.name)) << c.text;
        EXPECT_EQ(c.count, headers.GetHeaders().size()) << c.text;
    }
    HeaderHelper headers;
    headers.SetAllHeaders("b: 2\r\nA: 1\r\n");
    EXPECT_EQ("A: 1\r\nb: 2\r\n", headers.GetAllHeaders());
}

TEST(DownloadHandlerBuffer, Progress_HalfWithoutLength_ShareWithLength_OneWhenComplete)
{
    DownloadHandlerBuffer* buffer = new DownloadHandlerBuffer();
    EXPECT_EQ(0.5F, buffer->GetProgress());
    buffer->OnReceiveContentLength(400);
    EXPECT_TRUE(buffer->OnReceiveData("abcd", 4));
    EXPECT_FLOAT_EQ(0.01F, buffer->GetProgress());
    EXPECT_EQ(4u, buffer->GetLength());
    EXPECT_EQ(0, memcmp("abcd", buffer->GetBytes(), 4));
    EXPECT_FALSE(buffer->IsContentComplete());
    buffer->OnCompleteContent();
    EXPECT_EQ(1.0F, buffer->GetProgress());
    buffer->Release();
}

TEST(UploadHandlerRaw, KeepsACopy_ProgressIsSentOverTotal_OneForAnEmptyBody)
{
    char body[] = "xy";
    UploadHandlerRaw* upload = new UploadHandlerRaw(body, 2);
    body[0] = 'z';
    EXPECT_EQ('x', char(upload->GetBytes()[0]));
    EXPECT_EQ(0.0F, upload->GetProgress());
    upload->OnSentData(1);
    EXPECT_EQ(0.5F, upload->GetProgress());
    upload->Release();
    UploadHandlerRaw* empty = new UploadHandlerRaw(nullptr, 0);
    EXPECT_EQ(1.0F, empty->GetProgress());
    empty->Release();
}
