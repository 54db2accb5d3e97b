#include "Platform/Http/HttpConnection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <unistd.h>

#include "Platform/Http/Testing/LoopbackHttpServer.h"

namespace
{
// Collects what a connection reports; read after Wait.
class RecordingDelegate : public HttpConnectionDelegate
{
public:
    void OnSentData(uint64_t sent, uint64_t total) override { lastSent = sent; totalSent = total; }
    void OnResponse(long code, const std::string& lines, int64_t length) override
    {
        ++responses;
        status = code;
        headerLines = lines;
        contentLength = length;
    }
    bool OnReceiveData(const void* bytes, size_t count) override
    {
        if (responses == 0)
            dataBeforeResponse = true;
        body.append(static_cast<const char*>(bytes), count);
        return true;
    }
    void OnFinished(const std::string& text) override
    {
        ++finishes;
        error = text;
    }

    uint64_t lastSent = 0, totalSent = 0;
    int responses = 0, finishes = 0;
    long status = -1;
    std::string headerLines, body, error;
    int64_t contentLength = -2;
    bool dataBeforeResponse = false;
};

HttpRequest Get(const std::string& url)
{
    HttpRequest request;
    request.url = url;
    request.method = "GET";
    return request;
}

void RunToEnd(const HttpRequest& request, RecordingDelegate& delegate)
{
    std::unique_ptr<HttpConnection> connection = StartHttpConnection(request, &delegate);
    connection->Wait();
}
}

TEST(HttpConnection, GetAndPost_SendMethodHeadersAndBody_AndReportTheResponseOnce)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response response;
    response.body = "hello";
    response.headers = "X-Answer: 42\r\n";
    server.SetResponse("/a", response);

    RecordingDelegate get;
    HttpRequest request = Get(server.URL("/a"));
    request.headers = {{"X-One", "1"}, {"X-Empty", ""}};
    RunToEnd(request, get);
    EXPECT_EQ("", get.error);
    EXPECT_EQ(1, get.responses);
    EXPECT_EQ(1, get.finishes);
    EXPECT_FALSE(get.dataBeforeResponse);
    EXPECT_EQ(200, get.status);
    EXPECT_EQ(5, get.contentLength);
    EXPECT_EQ("hello", get.body);
    EXPECT_NE(std::string::npos, get.headerLines.find("X-Answer: 42\r\n"));
    EXPECT_EQ(std::string::npos, get.headerLines.find("HTTP/"));

    RecordingDelegate post;
    request.method = "POST";
    request.hasBody = true;
    request.body = {'a', 'b', 'c'};
    RunToEnd(request, post);
    EXPECT_EQ(3u, post.lastSent);
    EXPECT_EQ(3u, post.totalSent);

    std::vector<LoopbackHttpServer::Request> seen = server.Requests();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("GET", seen[0].method);
    EXPECT_EQ("1", seen[0].Header("X-One"));
    EXPECT_TRUE(seen[0].HasHeader("X-Empty"));
    EXPECT_FALSE(seen[0].HasHeader("Expect"));
    EXPECT_EQ("POST", seen[1].method);
    EXPECT_EQ("abc", seen[1].body);
}

TEST(HttpConnection, ResponseWithoutLength_ReportsMinusOne)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response response;
    response.body = std::string(1000, 'x');
    response.sendLength = false;
    server.SetResponse("/n", response);
    RecordingDelegate delegate;
    RunToEnd(Get(server.URL("/n")), delegate);
    EXPECT_EQ("", delegate.error);
    EXPECT_EQ(-1, delegate.contentLength);
    EXPECT_EQ(1000u, delegate.body.size());
}

TEST(HttpConnection, RefusedRequests_FinishAtOnceAndSendNothing)
{
    LoopbackHttpServer server;
    struct Case { const char* name; HttpRequest request; };
    HttpRequest ftp = Get("ftp://127.0.0.1/x");
    HttpRequest javascript = Get("javascript:alert(1)");
    HttpRequest crInValue = Get(server.URL("/a"));
    crInValue.headers = {{"X-A", "1\r\nX-Injected: yes"}};
    HttpRequest lfInName = Get(server.URL("/a"));
    lfInName.headers = {{"X-A\nX-B", "1"}};
    HttpRequest nulInValue = Get(server.URL("/a"));
    nulInValue.headers = {{"X-A", std::string("1\0" "2", 3)}};
    HttpRequest emptyName = Get(server.URL("/a"));
    emptyName.headers = {{"", "1"}};
    HttpRequest lineBreakInURL = Get(server.URL("/a\r\nX-Injected: yes"));
    Case cases[] = {{"ftp", ftp}, {"javascript", javascript}, {"CR in value", crInValue}, {"LF in name", lfInName},
                    {"NUL in value", nulInValue}, {"empty name", emptyName}, {"CR LF in URL", lineBreakInURL}};
    for (const Case& c : cases)
    {
        RecordingDelegate delegate;
        RunToEnd(c.request, delegate);
        EXPECT_EQ(1, delegate.finishes) << c.name;
        EXPECT_EQ(0, delegate.responses) << c.name;
        EXPECT_FALSE(delegate.error.empty()) << c.name;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpConnection, Redirects_AreFollowedToHttpButNotToFile)
{
    char path[] = "/tmp/httpfileXXXXXX";
    int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(6, write(descriptor, "secret", 6));
    close(descriptor);

    LoopbackHttpServer server;
    LoopbackHttpServer::Response target;
    target.body = "arrived";
    server.SetResponse("/target", target);
    LoopbackHttpServer::Response toHttp;
    toHttp.status = 302;
    toHttp.headers = "Location: " + server.URL("/target") + "\r\n";
    server.SetResponse("/to-http", toHttp);
    LoopbackHttpServer::Response toFile;
    toFile.status = 302;
    toFile.headers = std::string("Location: file://") + path + "\r\n";
    server.SetResponse("/to-file", toFile);

    RecordingDelegate followed;
    RunToEnd(Get(server.URL("/to-http")), followed);
    EXPECT_EQ("", followed.error);
    EXPECT_EQ(200, followed.status);
    EXPECT_EQ("arrived", followed.body);

    RecordingDelegate refused;
    RunToEnd(Get(server.URL("/to-file")), refused);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_EQ(std::string::npos, refused.body.find("secret"));

    // A file URL itself is allowed.
    RecordingDelegate file;
    RunToEnd(Get(std::string("file://") + path), file);
    EXPECT_EQ("", file.error);
    EXPECT_EQ("secret", file.body);
    EXPECT_EQ(6, file.contentLength);
    unlink(path);
}

TEST(HttpConnection, Cancel_EndsAStalledTransferPromptly)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response stall;
    stall.stall = true;
    stall.body = std::string(100, 'x');
    server.SetResponse("/stall", stall);
    RecordingDelegate delegate;
    std::unique_ptr<HttpConnection> connection = StartHttpConnection(Get(server.URL("/stall")), &delegate);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto start = std::chrono::steady_clock::now();
    connection->Cancel();
    connection->Wait();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ("cancelled", delegate.error);
    EXPECT_EQ(1, delegate.finishes);
}
