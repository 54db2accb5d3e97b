#include "Runtime/WebRequest/TransportiPhoneStandIn.h"

#include <gtest/gtest.h>

#include "Platform/Http/Testing/LoopbackHttpServer.h"

namespace
{
// What the shell's reports leave in the download handler.
class CountingDownload : public DownloadHandler
{
public:
    bool OnReceiveData(const void* bytes, size_t count) override
    {
        body.append(static_cast<const char*>(bytes), count);
        return true;
    }
    void OnReceiveContentLength(uint64_t length) override { lengths.push_back(length); }
    void OnCompleteContent() override { ++completions; }

    std::string body;
    std::vector<uint64_t> lengths;
    int completions = 0;
};

struct Outcome
{
    long status;
    std::string error, body;
    std::vector<uint64_t> lengths;
    int completions;
    std::string location;
};

Outcome Fetch(const std::string& url, bool wait)
{
    CountingDownload download;
    ResponseHelper response;
    {
        TransportiPhone transport;
        transport.DoRequest(url, TransportiPhone::kNoContentLength, TransportiPhone::kHttpVerbGET, nullptr, HeaderHelper(),
                            nullptr, &download, &response, wait);
        if (!wait)
            transport.BlockUntilDone();
        EXPECT_TRUE(transport.IsDone());
        Outcome outcome{response.GetStatusCode(), transport.GetSystemError(), download.body, download.lengths,
                        download.completions, response.GetHeader("Location")};
        return outcome;
    }
}
}

TEST(TransportiPhone, TheShellsReports_FillTheResponseAndTheDownload)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response ok;
    ok.body = "hello";
    server.SetResponse("/ok", ok);
    LoopbackHttpServer::Response missing;
    missing.status = 404;
    missing.body = "gone";
    server.SetResponse("/missing", missing);
    LoopbackHttpServer::Response moved;
    moved.status = 302;
    moved.body = "old body";
    moved.headers = "Location: /ok\r\n";
    server.SetResponse("/moved", moved);
    LoopbackHttpServer::Response unknown;
    unknown.body = "xyz";
    unknown.sendLength = false;
    server.SetResponse("/unknown", unknown);

    Outcome plain = Fetch(server.URL("/ok"), false);
    EXPECT_EQ(200, plain.status);
    EXPECT_EQ("hello", plain.body);
    EXPECT_EQ(std::vector<uint64_t>{5}, plain.lengths);
    EXPECT_EQ(1, plain.completions);
    EXPECT_EQ("", plain.error);

    // An answer of 400 or more is no failure: its phrase is the error text, the body the content.
    Outcome notFound = Fetch(server.URL("/missing"), false);
    EXPECT_EQ(404, notFound.status);
    EXPECT_EQ("Not Found", notFound.error);
    EXPECT_EQ("gone", notFound.body);
    EXPECT_EQ(1, notFound.completions);

    Outcome followed = Fetch(server.URL("/moved"), false);
    EXPECT_EQ(200, followed.status);
    EXPECT_EQ("hello", followed.body);

    // Waiting: the redirect is the answer, with no body and no completion.
    Outcome waited = Fetch(server.URL("/moved"), true);
    EXPECT_EQ(302, waited.status);
    EXPECT_EQ(server.URL("/ok"), waited.location);
    EXPECT_EQ("", waited.body);
    EXPECT_TRUE(waited.lengths.empty());
    EXPECT_EQ(0, waited.completions);

    Outcome noLength = Fetch(server.URL("/unknown"), false);
    EXPECT_EQ("xyz", noLength.body);
    EXPECT_TRUE(noLength.lengths.empty()) << "an unknown length is not passed on";

    Outcome refused = Fetch("http://127.0.0.1:1/none", false);
    EXPECT_EQ(0, refused.status) << "no response";
    EXPECT_NE("", refused.error);
    EXPECT_EQ(0, refused.completions) << "a failed request never completes its content";
}
