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
    bool OnRedirect(const HttpRedirect& redirect) override
    {
        redirects.push_back(redirect.url);
        return followRedirects;
    }
    HttpChallengeAnswer OnChallenge(const HttpChallenge& challenge, HttpCredential& credential) override
    {
        challenges.push_back(challenge);
        credential = answerCredential;
        return challengeAnswer;
    }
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
    void OnFinished(const std::string& text, int code) override
    {
        ++finishes;
        error = text;
        errorCode = code;
    }

    uint64_t lastSent = 0, totalSent = 0;
    int responses = 0, finishes = 0, errorCode = 1;
    long status = -1;
    std::string headerLines, body, error;
    int64_t contentLength = -2;
    bool dataBeforeResponse = false;
    bool followRedirects = true;
    std::vector<std::string> redirects;
    HttpChallengeAnswer challengeAnswer = HttpChallengeAnswer::kDefaultHandling;
    HttpCredential answerCredential;
    std::vector<HttpChallenge> challenges;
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
    HttpRequest methodWithBlank = Get(server.URL("/a"));
    methodWithBlank.method = "GET /b";
    HttpRequest methodWithLineBreak = Get(server.URL("/a"));
    methodWithLineBreak.method = "GET\r\nX-Injected: yes";
    HttpRequest lineBreakInURL = Get(server.URL("/a\r\nX-Injected: yes"));
    Case cases[] = {{"ftp", ftp}, {"javascript", javascript}, {"CR in value", crInValue}, {"LF in name", lfInName},
                    {"NUL in value", nulInValue}, {"empty name", emptyName}, {"CR LF in URL", lineBreakInURL},
                    {"method with a blank", methodWithBlank}, {"method with CR LF", methodWithLineBreak}};
    for (const Case& c : cases)
    {
        RecordingDelegate delegate;
        RunToEnd(c.request, delegate);
        EXPECT_EQ(1, delegate.finishes) << c.name;
        EXPECT_EQ(0, delegate.responses) << c.name;
        EXPECT_FALSE(delegate.error.empty()) << c.name;
        bool badURL = std::string(c.name) == "ftp" || std::string(c.name) == "javascript" || std::string(c.name) == "CR LF in URL";
        EXPECT_EQ(badURL ? kHttpErrorBadURL : kHttpErrorUnknown, delegate.errorCode) << c.name;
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

TEST(HttpConnection, Redirects_GoToTheDelegate_AtMost16AreFollowed_A303BecomesAGet)
{
    LoopbackHttpServer server;
    for (int i = 0; i < 17; ++i)
    {
        LoopbackHttpServer::Response hop;
        hop.status = 307;
        hop.headers = "Location: /hop" + std::to_string(i + 1) + "\r\n";
        server.SetResponse("/hop" + std::to_string(i), hop);
    }
    LoopbackHttpServer::Response end;
    end.body = "end";
    server.SetResponse("/hop17", end);
    server.SetResponse("/end", end);
    LoopbackHttpServer::Response seeOther;
    seeOther.status = 303;
    seeOther.headers = "Location: /end\r\n";
    server.SetResponse("/see-other", seeOther);

    RecordingDelegate sixteen;
    RunToEnd(Get(server.URL("/hop1")), sixteen);
    EXPECT_EQ("", sixteen.error);
    EXPECT_EQ("end", sixteen.body);
    ASSERT_EQ(16u, sixteen.redirects.size());
    EXPECT_EQ(server.URL("/hop2"), sixteen.redirects[0]) << "absolute";

    RecordingDelegate seventeen;
    RunToEnd(Get(server.URL("/hop0")), seventeen);
    EXPECT_EQ(kHttpErrorUnknown, seventeen.errorCode);
    EXPECT_EQ(0, seventeen.responses);

    RecordingDelegate refused;
    refused.followRedirects = false;
    RunToEnd(Get(server.URL("/hop16")), refused);
    EXPECT_EQ(kHttpErrorCancelled, refused.errorCode);
    EXPECT_EQ(0, refused.responses);
    EXPECT_EQ("", refused.body);

    RecordingDelegate post;
    HttpRequest request = Get(server.URL("/see-other"));
    request.method = "POST";
    request.hasBody = true;
    request.body = {'x'};
    RunToEnd(request, post);
    EXPECT_EQ("end", post.body);
    EXPECT_EQ("GET", server.Requests().back().method);
    EXPECT_EQ("", server.Requests().back().body);
}

TEST(HttpConnection, Challenges_NameTheirServer_AndAreHandledAsTheDelegateAnswers)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response granted;
    granted.body = "granted";
    server.SetHandler("/auth", LoopbackHttpServer::BasicChallenge("u", "p", granted));

    RecordingDelegate byDefault;
    RunToEnd(Get(server.URL("/auth")), byDefault);
    EXPECT_EQ(401, byDefault.status);
    EXPECT_EQ("denied", byDefault.body);
    ASSERT_EQ(1u, byDefault.challenges.size());
    const HttpChallenge& challenge = byDefault.challenges[0];
    EXPECT_EQ("Basic", challenge.authenticationMethod);
    EXPECT_EQ("loopback", challenge.realm);
    EXPECT_EQ("http", challenge.scheme);
    EXPECT_EQ("127.0.0.1", challenge.host);
    EXPECT_EQ(server.Port(), challenge.port);

    RecordingDelegate answered;
    answered.challengeAnswer = HttpChallengeAnswer::kUseCredential;
    answered.answerCredential = {"u", "p"};
    RunToEnd(Get(server.URL("/auth")), answered);
    EXPECT_EQ(200, answered.status);
    EXPECT_EQ("granted", answered.body);
    EXPECT_EQ(1, answered.responses);

    RecordingDelegate cancelled;
    cancelled.challengeAnswer = HttpChallengeAnswer::kCancel;
    RunToEnd(Get(server.URL("/auth")), cancelled);
    EXPECT_EQ(kHttpErrorUserCancelledAuthentication, cancelled.errorCode);
    EXPECT_EQ(0, cancelled.responses);
}

TEST(HttpConnection, Failures_CarryThePlatformsCodes)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response cut;
    cut.body = "0123456789";
    cut.sendLength = false;
    cut.headers = "Content-Length: 100\r\n";
    server.SetResponse("/cut", cut);
    struct Case { std::string url; int code; };
    const Case cases[] = {
        {"http://127.0.0.1:1/none", kHttpErrorCannotConnectToHost},
        {server.URL("/cut"), kHttpErrorNetworkConnectionLost},
        {"http://127.0.0.1:99999/", kHttpErrorBadURL},
    };
    for (const Case& c : cases)
    {
        RecordingDelegate delegate;
        RunToEnd(Get(c.url), delegate);
        EXPECT_EQ(c.code, delegate.errorCode) << c.url << ": " << delegate.error;
        EXPECT_FALSE(delegate.error.empty());
    }
}

TEST(HttpConnection, ReasonPhrasesAndURLParts)
{
    EXPECT_STREQ("OK", HttpReasonPhrase(200));
    EXPECT_STREQ("Not Found", HttpReasonPhrase(404));
    EXPECT_STREQ("Client Error", HttpReasonPhrase(499));
    HttpURLParts parts;
    ASSERT_TRUE(SplitHttpURL("https://u%40x:p%3Aw@Example.com/a%2Fb/../c?q=%20#f", parts));
    EXPECT_EQ("u@x", parts.user);
    EXPECT_EQ("p:w", parts.password);
    EXPECT_EQ("/a%2Fb/../c", parts.path);
    EXPECT_EQ("q=%20", parts.query);
    EXPECT_EQ("f", parts.fragment);
    EXPECT_EQ("", parts.port);
    EXPECT_EQ(443, HttpURLPortOrDefault(parts));
}
